#pragma once
// The names of the G-code job files the Design page writes: the project
// name, the work coordinate system's name (or "MULT" for a four-axis
// project) and the time of day, so that jobs of one project sort by time.

#include <QString>
#include <QTime>

namespace JobFileName {

// A name part made safe for a bare file name: path separators and control
// characters become "_", a ".." becomes "_", leading dots are dropped. A
// project called "../x" must not place its job outside the job folder.
QString safePart(const QString& part);

// "<project>_<system>_<HHmmss>.nc", or "<project>_MULT_<HHmmss>.nc" for a
// four-axis project; both name parts made safe.
QString defaultName(const QString& projectName, const QString& systemName, bool fourAxis,
                    const QTime& time);

} // namespace JobFileName
