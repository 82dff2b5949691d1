#pragma once
// A vertex attribute few geometries have (ambient occlusion, tangents). Its
// record is made on the first write, so the hundreds of thousands of
// outline geometries of a board layer carry a pointer for it instead of
// the whole record.

#include "render/core/GeometryAttribute.h"

#include <cstdint>
#include <memory>

template <typename T> class SparseAttribute
{
public:
    explicit SparseAttribute(AttributeName inputName) : m_name(inputName) {}
    // A copy has its own elements and uploads its own buffer.
    SparseAttribute(const SparseAttribute& other) : m_name(other.m_name)
    {
        if (other.m_attribute)
            m_attribute = std::make_unique<GeometryAttribute<T>>(*other.m_attribute);
    }
    SparseAttribute& operator=(const SparseAttribute&) = delete;

    // The record, or null while nothing was written.
    const GeometryAttribute<T>* find() const { return m_attribute.get(); }
    // The record, made (empty and disabled) on the first call.
    GeometryAttribute<T>& edit()
    {
        if (!m_attribute)
            m_attribute = std::make_unique<GeometryAttribute<T>>(m_name, false);
        return *m_attribute;
    }

    const char* name() const { return attributeNameText(m_name); }
    bool enabled() const { return m_attribute && m_attribute->enabled; }
    bool empty() const { return !m_attribute || m_attribute->data.empty(); }
    std::uint32_t buffer() const { return m_attribute ? m_attribute->buffer : 0; }
    std::size_t capacityBytes() const
    {
        return m_attribute ? m_attribute->data.capacity() * sizeof(T) : 0;
    }

private:
    AttributeName m_name;
    std::unique_ptr<GeometryAttribute<T>> m_attribute;
};
