#pragma once
// The Design page's "Scale(S)" panel: the size of the selection's box along
// X, Y and Z, typed as target sizes (not factors), with "Lock ratio" scaling
// the other two axes alike and making the gizmo's scale handles uniform. It
// only sends the sizes; the page turns them into factors and calls back
// with the new sizes.
//
// A typed size at or below 0 on an axis that has an extent would scale the
// selection to nothing or turn it inside out: the panel shows the last sizes
// again and sends nothing, as for a size that is not finite.

#include "ui/objects/FloatingObjectDialog.h"

#include <array>

namespace Ui {
class ScaleDlg;
}

class ScaleDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit ScaleDlg(QWidget* parent);
    ~ScaleDlg() override;

    // Writes the sizes and keeps what the inputs show as the last sizes.
    void setObjSize(const float& length, const float& width, const float& height);
    // A 2D shape has no Z input.
    void setCurObjType(const bool& is2D);
    // Without a selection the panel goes back to zeros with the Z input.
    void setHasSelection(bool has);
    // The sizes last accepted, as shown.
    std::array<float, 3> objSize() const { return {m_fLastSizeX, m_fLastSizeY, m_fLastSizeZ}; }

public slots:
    void sltSizeChanged();
    void on_checkBox_stateChanged(int state);

signals:
    void sigScaleObj(const float& fLength, const float& fWidth, const float& fHeight);
    void sigIsLinkXYZ(const bool& linked);

private:
    void __InitUi();
    // Writes the sizes and takes what the inputs then show as the last ones.
    void __showSizes(float x, float y, float z);
    int __heightFor(bool is2D) const;

    Ui::ScaleDlg* ui;
    bool m_bObj2D = false;
    bool m_bUpdating = false;
    bool m_bHasSelection = false;
    float m_fLastSizeX = 0.0f;
    float m_fLastSizeY = 0.0f;
    float m_fLastSizeZ = 0.0f;
};
