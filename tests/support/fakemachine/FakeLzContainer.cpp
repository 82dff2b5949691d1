/*
 * Unpacks a container held in memory block by block through squeezer::ContainerReader and accepts
 * it only if the stored checksum matches the one computed while reading. Callers check ok before
 * using the data: after a late error, data still holds the blocks decoded so far.
 */
#include "tests/support/fakemachine/FakeLzContainer.h"

#include "squeezer/ContainerReader.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdio>
#include <memory>

namespace fakemachine {

bool looksLikeContainer(const Bytes& bytes)
{
    return bytes.size() >= 2 && bytes[0] == 0 && bytes[1] == 0;
}

ContainerContent decodeContainer(const Bytes& container)
{
    ContainerContent content;
    if (container.empty()) {
        content.error = "empty container";
        return content;
    }
    Bytes copy = container; // fmemopen wants a writable buffer
    // Reads from copy without owning it; copy is declared first and so outlives the file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(copy.data(), copy.size(), "rb"),
                                                         &std::fclose);
    if (!file) {
        content.error = "cannot open container";
        return content;
    }
    squeezer::ContainerReader reader(file.get(), std::int64_t(copy.size()));
    // Bounds the loop at 4194304 steps, so that a reader which never reports an end cannot hang a
    // test.
    for (int guard = 0; guard < (1 << 22); ++guard) {
        const auto step = reader.next();
        if (step == squeezer::ContainerReader::Step::Error) {
            content.error = reader.error();
            return content;
        }
        if (step == squeezer::ContainerReader::Step::End)
            break;
        // Only the first blockSize() bytes of the block are taken.
        content.data.insert(content.data.end(), reader.block().begin(),
                            reader.block().begin() + long(reader.blockSize()));
    }
    std::uint16_t stored = 0;
    if (!reader.readStoredChecksum(stored) || stored != reader.checksum()) {
        content.error = "container checksum mismatch";
        return content;
    }
    content.ok = true;
    return content;
}

std::string md5Hex(const Bytes& bytes)
{
    // fromRawData does not copy, which is fine as the hash is finished before bytes can go away.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())),
        QCryptographicHash::Md5);
    return digest.toHex().toStdString();
}

} // namespace fakemachine
