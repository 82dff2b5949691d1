#pragma once
// A label for file names on the layer mapping page: long names keep their
// start and their extension, eliding the middle to the label's width. The
// text is always plain: names come from imported files.

#include <QLabel>
#include <QString>

class MiddleElideLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MiddleElideLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void __applyElidedText();

    QString m_fullText;
};
