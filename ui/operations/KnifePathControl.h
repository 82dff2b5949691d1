#pragma once
// The operation list of the Design page. Its cards are not built yet; it
// receives choosing results and keeps the last one.

#include <QWidget>

#include <string>
#include <vector>

class KnifePathControl : public QWidget
{
    Q_OBJECT

public:
    explicit KnifePathControl(QWidget* parent = nullptr) : QWidget(parent) {}

    void setChooseObjList(const std::vector<std::string>& ids, int count, bool end)
    {
        chosen = ids;
        chosenCount = count;
        chosenEnd = end;
        ++results;
    }
    // The choosing results that reached the list.
    int chooseResults() const { return results; }
    const std::vector<std::string>& lastChosenIds() const { return chosen; }

signals:
    void sigEnableMenuList(bool enable);

private:
    std::vector<std::string> chosen;
    int chosenCount = 0;
    bool chosenEnd = false;
    int results = 0;
};
