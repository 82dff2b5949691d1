#pragma once
// A translation that fails on one source text, as a failing look-up would
// part-way through a conversion. Installed for the life of the object on an
// application of its own.

#include <QByteArray>
#include <QCoreApplication>
#include <QTranslator>

#include <stdexcept>

class ThrowingTranslator : public QTranslator
{
public:
    explicit ThrowingTranslator(const char* failing) : failing(failing)
    {
        QCoreApplication::installTranslator(this);
    }
    ~ThrowingTranslator() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char*, const char* source, const char*, int) const override
    {
        if (failing == source)
            throw std::runtime_error("No text");
        return QString();
    }

private:
    QByteArray failing;
};

// The application the translator needs, for one test.
struct TranslatingApplication
{
    int argc = 1;
    char name[18] = "SchemeConvertTest";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};
