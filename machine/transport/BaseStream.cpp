/*
 * Supplies the defaults for a stream that lacks an ability: reads give nothing, writes are dropped
 * and file transfers are refused, while the thread-safe byte calls pass through the virtual getc
 * and putc, so overriding those two serves both.
 */
#include "machine/transport/BaseStream.h"

BaseStream::BaseStream(QObject* parent) : QObject(parent)
{
}

BaseStream::~BaseStream() = default;

BaseStream::Bytes BaseStream::getc(size_t, double)
{
    return {};
}

void BaseStream::putc(const Bytes&, double)
{
}

BaseStream::Bytes BaseStream::threadSafeGetc(size_t count, double timeout)
{
    return getc(count, timeout);
}

void BaseStream::threadSafePutc(const Bytes& bytes)
{
    putc(bytes, 1.0);
}

void BaseStream::runTransfer(const std::function<void()>& exchange)
{
    exchange();
}

bool BaseStream::upload(const std::string&, const std::string&, Progress)
{
    return false;
}

bool BaseStream::download(const std::string&, const std::string&, Progress)
{
    return false;
}

void BaseStream::cancelProcess()
{
}
