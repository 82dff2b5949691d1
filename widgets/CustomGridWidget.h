#pragma once
// Lays widgets out row by row in a fixed number of columns, left and top
// aligned, and asks for the size that fits them. The grid owns the widgets
// it holds: clear deletes them, removeWidget hands one back to the caller.
// A widget deleted elsewhere simply leaves the grid.

#include <QList>
#include <QWidget>

class QGridLayout;

class CustomGridWidget : public QWidget
{
    Q_OBJECT
public:
    // A column count below 1 is taken as 1.
    explicit CustomGridWidget(QWidget* parent = nullptr, int columnCount = 4);
    ~CustomGridWidget() override;

    // Ignored below 1 or when unchanged.
    void setColumnCount(int columnCount);
    int columnCount() const { return m_columnCount; }

    // A null widget is ignored.
    void appendWidget(QWidget* widget);
    // An index below 0 or past the end appends.
    void insertWidget(int index, QWidget* widget);
    void prependWidget(QWidget* widget);
    // Takes the widget out of the grid (its parent too, even when the grid
    // never held it); the caller owns it from then on.
    void removeWidget(QWidget* widget);
    void clear();
    const QList<QWidget*>& widgets() const { return m_widgets; }

    void setLayoutContentsMargins(int left, int top, int right, int bottom);
    void setLayoutHorizontalSpacing(int spacing);
    void setLayoutVerticalSpacing(int spacing);

    QSize sizeHint() const override;

private:
    void __rearrangeItems();
    void __watch(QWidget* widget);
    void __forgetWidget(QObject* widget);

    QGridLayout* m_layout = nullptr;
    QList<QWidget*> m_widgets;
    int m_columnCount = 1;
};
