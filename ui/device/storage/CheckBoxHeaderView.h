#pragma once
// The file table's horizontal header: white sections with their own titles,
// a select-all check box in front of the Name title and a sort indicator
// behind each title. A completed click on the box emits checkBoxClicked and
// never reaches the header's own press handling, so it starts no sort; any
// other press is the header's, which the browser sorts by. Main thread only.

#include <QHeaderView>
#include <QIcon>

class CheckBoxHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit CheckBoxHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    void setCheckBoxDisabled(bool disabled);
    bool isCheckBoxDisabled() const { return m_checkBoxDisabled; }
    void setSortState(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    QRect checkBoxRect(const QRect& r) const;
    // The box of section 0 in header coordinates.
    QRect sectionCheckBoxRect() const;

signals:
    void checkBoxClicked(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void repaintSection0();

    bool m_checked = false;
    bool m_checkBoxPressed = false;
    bool m_checkBoxDisabled = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QIcon m_checkedIcon, m_uncheckedIcon, m_disabledIcon, m_blankIcon;
    QIcon m_unsortedIcon, m_ascendingIcon, m_descendingIcon;
};
