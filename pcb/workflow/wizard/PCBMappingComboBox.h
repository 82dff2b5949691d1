#pragma once
// The side and layer-type boxes of the layer mapping cards. The card list
// scrolls with the wheel, so a closed box lets wheel events pass to the
// list instead of changing a mapping; only an open popup takes them. The
// program's box clears and suppresses tool tips; these boxes keep the one
// the page gives them (why the Outline entry is disabled).

#include "widgets/CusComboBox.h"

#include <QString>

class PCBMappingComboBox : public CusComboBox
{
    Q_OBJECT
public:
    explicit PCBMappingComboBox(QWidget* parent = nullptr);

    // Kept across the base class's own tool-tip resets; shown as written.
    void setMappingToolTip(const QString& tip);
    QString mappingToolTip() const { return m_mappingToolTip; }

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void __reapplyToolTip();

    QString m_mappingToolTip;
};
