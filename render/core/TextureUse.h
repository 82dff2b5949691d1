#pragma once
// One material's hold on a texture record. Records from the texture cache
// (TextureManager, with the cache flag) live until the cache is released;
// every other record is freed when the last material or mesh holding it lets
// go. A holder is assigned and read like the plain pointer it wraps.

#include "render/core/TextureItem.h"

class TextureUse
{
public:
    TextureUse() = default;
    TextureUse(TextureItem* item) : held(item) { TextureItem::retain(held); }
    TextureUse(const TextureUse& other) : held(other.held) { TextureItem::retain(held); }
    TextureUse& operator=(const TextureUse& other) { return *this = other.held; }
    TextureUse& operator=(TextureItem* item)
    {
        if (item != held) {
            TextureItem::retain(item);
            TextureItem* previous = held;
            held = item;
            TextureItem::letGo(previous);
        }
        return *this;
    }
    ~TextureUse() { TextureItem::letGo(held); }

    operator TextureItem*() const { return held; }
    TextureItem* operator->() const { return held; }
    TextureItem& operator*() const { return *held; }
    TextureItem* get() const { return held; }

private:
    TextureItem* held = nullptr;
};
