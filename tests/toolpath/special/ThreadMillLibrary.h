#pragma once
// Thread mills arranged in code as the process's cutter library, with a
// stock material and 6 mm collets for the open project; undone on exit.
// A unit of its own: the project's headers and OpenCASCADE's name some
// things alike, and the reach rule's test needs both.

#include "model/Tool.h"

#include <QList>

#include <memory>

class ThreadMillLibrary
{
public:
    explicit ThreadMillLibrary(const QList<Tool>& mills);
    ~ThreadMillLibrary();
    ThreadMillLibrary(const ThreadMillLibrary&) = delete;
    ThreadMillLibrary& operator=(const ThreadMillLibrary&) = delete;

    // A thread mill of the library's kind: its diameter, its thread and
    // pilot, two pitches of flute, `reach` out of its 6 mm shank's holder.
    static Tool mill(const QString& id, double diameter, double nominal, double pitch, double pilot,
                     double reach);

private:
    struct Arranged;
    std::unique_ptr<Arranged> arranged;
};
