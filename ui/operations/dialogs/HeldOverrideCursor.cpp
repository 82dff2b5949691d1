/*
 * Pairs each override cursor pushed on Qt's stack with exactly one restore; the flag makes a
 * repeated release harmless.
 */
#include "ui/operations/dialogs/HeldOverrideCursor.h"

#include <QCursor>
#include <QGuiApplication>

HeldOverrideCursor::~HeldOverrideCursor()
{
    release();
}

void HeldOverrideCursor::hold(const QCursor& cursor)
{
    release();
    QGuiApplication::setOverrideCursor(cursor);
    held = true;
}

void HeldOverrideCursor::release()
{
    if (!held)
        return;
    QGuiApplication::restoreOverrideCursor();
    held = false;
}
