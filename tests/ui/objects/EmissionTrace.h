#pragma once
// One list of the signals that the watched objects emit, each recorded at
// the moment of emission, before any receiver runs: the orders in which
// button, popup, executor and page signal are part of their interface, and
// a receiver-side log would list a relayed signal before its source. Uses
// the toolkit's signal spy hook (the one its own test library's signal dump
// uses); one trace at a time.

#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

// The hook of the toolkit's core library, declared as it exports it.
struct QSignalSpyCallbackSet
{
    typedef void (*BeginCallback)(QObject* caller, int signal_or_method_index, void** argv);
    typedef void (*EndCallback)(QObject* caller, int signal_or_method_index);
    BeginCallback signal_begin_callback, slot_begin_callback;
    EndCallback signal_end_callback, slot_end_callback;
};
void Q_DECL_IMPORT qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callback_set);

namespace choosetrace {

inline QString idsText(const std::vector<std::string>& ids)
{
    QStringList parts;
    for (const std::string& id : ids)
        parts << QString::fromStdString(id);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

class EmissionTrace
{
public:
    EmissionTrace()
    {
        current() = this;
        static QSignalSpyCallbackSet hooks{&EmissionTrace::onSignal, nullptr, nullptr, nullptr};
        qt_register_signal_spy_callbacks(&hooks);
    }
    ~EmissionTrace()
    {
        if (current() != this)
            return;
        qt_register_signal_spy_callbacks(nullptr);
        current() = nullptr;
    }
    EmissionTrace(const EmissionTrace&) = delete;
    EmissionTrace& operator=(const EmissionTrace&) = delete;

    // Records the signals of `object` whose names begin with "sig" under
    // `tag`; widget arguments show as their object names.
    void watch(QObject* object, const QString& tag) { tags[object] = tag; }
    // An entry of the test's own (a page's reaction, a check point).
    void note(const QString& entry) { entries << entry; }
    void clear() { entries.clear(); }

    QStringList entries;

private:
    static EmissionTrace*& current()
    {
        static EmissionTrace* trace = nullptr;
        return trace;
    }

    static QMetaMethod signalAt(const QMetaObject* meta, int signalIndex)
    {
        int seen = 0;
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            if (seen++ == signalIndex)
                return method;
        }
        return QMetaMethod();
    }

    static QString argumentText(const QByteArray& type, void* value)
    {
        if (type == "bool")
            return QString::number(*static_cast<bool*>(value) ? 1 : 0);
        if (type == "int")
            return QString::number(*static_cast<int*>(value));
        if (type == "std::vector<std::string>")
            return idsText(*static_cast<std::vector<std::string>*>(value));
        if (type == "QWidget*") {
            QWidget* widget = *static_cast<QWidget**>(value);
            return widget ? widget->objectName() : QStringLiteral("null");
        }
        return QStringLiteral("?");
    }

    static void onSignal(QObject* caller, int signalIndex, void** argv)
    {
        EmissionTrace* trace = current();
        if (!trace)
            return;
        const auto tag = trace->tags.find(caller);
        if (tag == trace->tags.end())
            return;
        const QMetaMethod method = signalAt(caller->metaObject(), signalIndex);
        // The choosing signals; the toolkit's own (title, icon, ...) are noise.
        if (!method.isValid() || !method.name().startsWith("sig"))
            return;
        QStringList args;
        const QList<QByteArray> types = method.parameterTypes();
        for (int i = 0; i < types.size(); ++i)
            args << argumentText(types[i], argv[i + 1]);
        trace->entries << tag->second + QLatin1Char('.') + QString::fromLatin1(method.name()) +
                              QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    std::map<QObject*, QString> tags;
};

} // namespace choosetrace
