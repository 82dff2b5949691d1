/*
 * Plays the device end of a framed setup protocol over a fake peripheral. Each write enters
 * onWrite() on the writer's thread, which decrypts, checks and joins frames, then hands a whole
 * message to onMessage(). That stores a setting, agrees on a key or answers through send(), which
 * numbers a frame, encrypts and checksums it if asked, and notifies. Until a key is agreed,
 * cipher() returns data unchanged. One mutex guards the state and cannot be locked twice by a
 * thread, so methods that lock it must be called with it free.
 */
#include "tests/support/fakeble/FakeBlufiDevice.h"

#include "tests/support/fakeble/FakeBlePeripheral.h"

#include <mbedtls/aes.h>
#include <mbedtls/bignum.h>
#include <mbedtls/md5.h>

#include <random>

const char* const FakeBlufiDevice::kTestSaltHex =
    "5b1e0a7c93d24f6e81a9c3057df2b8461e9a0c6d3f7258b4a1c9e03d6f8b2a57";

namespace {

constexpr char kNotify[] = "0000ff02-0000-1000-8000-00805f9b34fb";
constexpr char kWrite[] = "0000ff01-0000-1000-8000-00805f9b34fb";

// Has the signature mbedtls expects of a random source; returning 0 reports success.
int fakeRandom(void*, unsigned char* out, size_t length)
{
    static std::random_device source;
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(source());
    return 0;
}

// Pads with leading zero bytes up to size, so a number one byte shorter than the modulus still
// fills the whole field.
QByteArray mpiBytes(const mbedtls_mpi& value, size_t size)
{
    QByteArray out(static_cast<int>(size), '\0');
    mbedtls_mpi_write_binary(&value, reinterpret_cast<unsigned char*>(out.data()), size);
    return out;
}

// Bytes 1 to 5 stand for characters: 0x01 becomes a space and 0x05 becomes "~". Other bytes stay,
// and the result is read as UTF-8.
QString unescape(const QByteArray& bytes)
{
    QByteArray plain = bytes;
    static const char table[] = {' ', '?', '*', '!', '~'};
    for (char& c : plain)
        if (c >= 0x01 && c <= 0x05)
            c = table[c - 1];
    return QString::fromUtf8(plain);
}

} // namespace

// The handler holds a bare this, so the destructor must take it out again. The device does not
// keep the peripheral alive: link is locked for each use, and an answer is dropped once the
// peripheral is gone.
FakeBlufiDevice::FakeBlufiDevice(std::shared_ptr<FakeBlePeripheral> peripheral)
    : link(peripheral), salt(QByteArray::fromHex(kTestSaltHex))
{
    peripheral->setWriteHandler(
        [this](const std::string& characteristic, const std::string& bytes) {
            if (characteristic == kWrite)
                onWrite(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
        });
}

FakeBlufiDevice::~FakeBlufiDevice()
{
    if (auto peripheral = link.lock())
        peripheral->setWriteHandler({});
}

void FakeBlufiDevice::setFaults(const FaultPlan& plan)
{
    std::lock_guard<std::mutex> lock(mutex);
    faults = plan;
}

void FakeBlufiDevice::setNetworks(QList<Network> list)
{
    std::lock_guard<std::mutex> lock(mutex);
    networks = std::move(list);
}

// Needs 32 bytes, since agree() indexes the salt with i % 32. A key already agreed does not
// change.
void FakeBlufiDevice::setSalt(const QByteArray& salt32)
{
    std::lock_guard<std::mutex> lock(mutex);
    salt = salt32;
}

void FakeBlufiDevice::setOnJoin(std::function<void(QString, QString)> callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    onJoin = std::move(callback);
}

// A CRC-16 with polynomial 0x1021, highest bit first, inverted on the way in and out. Empty input
// gives back start, and passing one result as the next start continues the sum over further bytes.
uint16_t FakeBlufiDevice::checksum(const QByteArray& bytes, uint16_t start)
{
    uint16_t crc = static_cast<uint16_t>(~start);
    for (char byte : bytes) {
        crc ^= static_cast<uint16_t>(static_cast<uint8_t>(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
    }
    return static_cast<uint16_t>(~crc);
}

// Reads sessionKey without locking, so the caller must hold the mutex. The output is as long as
// the input, so a frame's length byte is right for plain and encrypted data alike.
QByteArray FakeBlufiDevice::cipher(const QByteArray& data, uint8_t sequence, bool encrypt) const
{
    if (sessionKey.size() != 16 || data.isEmpty())
        return data;
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    // CFB runs the block cipher forwards in both directions, so the encryption key is set for
    // decrypting too.
    mbedtls_aes_setkey_enc(&aes, reinterpret_cast<const unsigned char*>(sessionKey.constData()),
                           128);
    // The first byte is the frame's sequence number and the other 15 are zero. Each frame starts
    // afresh, so one can be decrypted without those before it.
    unsigned char iv[16] = {sequence};
    size_t offset = 0;
    QByteArray out(data.size(), '\0');
    mbedtls_aes_crypt_cfb128(&aes, encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT,
                             static_cast<size_t>(data.size()), &offset, iv,
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             reinterpret_cast<unsigned char*>(out.data()));
    mbedtls_aes_free(&aes);
    return out;
}

// Diffie-Hellman: picks a secret X, returns g^X mod p and derives the session key from y^X mod p.
// If a step fails, the result is empty and the old key stays.
QByteArray FakeBlufiDevice::agree(const QByteArray& p, const QByteArray& g, const QByteArray& y)
{
    mbedtls_mpi P, G, Y, X, GX, K;
    for (mbedtls_mpi* each : {&P, &G, &Y, &X, &GX, &K})
        mbedtls_mpi_init(each);
    QByteArray publicValue;
    const auto raw = [](const QByteArray& a) {
        return reinterpret_cast<const unsigned char*>(a.constData());
    };
    if (mbedtls_mpi_read_binary(&P, raw(p), static_cast<size_t>(p.size())) == 0 &&
        mbedtls_mpi_read_binary(&G, raw(g), static_cast<size_t>(g.size())) == 0 &&
        mbedtls_mpi_read_binary(&Y, raw(y), static_cast<size_t>(y.size())) == 0 &&
        mbedtls_mpi_fill_random(&X, static_cast<size_t>(p.size()) - 1, fakeRandom, nullptr) == 0 &&
        mbedtls_mpi_exp_mod(&GX, &G, &X, &P, nullptr) == 0 &&
        mbedtls_mpi_exp_mod(&K, &Y, &X, &P, nullptr) == 0) {
        publicValue = mpiBytes(GX, static_cast<size_t>(p.size()));
        // The secret is taken at its own length, without leading zeros, while the public value is
        // padded to the length of p. Both ends must do the same or their keys differ.
        QByteArray secret = mpiBytes(K, mbedtls_mpi_size(&K));
        std::lock_guard<std::mutex> lock(mutex);
        const QByteArray useSalt = faults.wrongSalt ? QByteArray(32, '\x5a') : salt;
        // The 32 salt bytes repeat along the secret, so byte 32 meets salt byte 0 again. The MD5
        // of the result gives the 16 bytes that cipher() asks for.
        for (int i = 0; i < secret.size(); ++i)
            secret[i] = static_cast<char>(secret[i] ^ useSalt[i % 32]);
        unsigned char digest[16];
        mbedtls_md5_ret(raw(secret), static_cast<size_t>(secret.size()), digest);
        sessionKey = QByteArray(reinterpret_cast<const char*>(digest), 16);
    }
    for (mbedtls_mpi* each : {&P, &G, &Y, &X, &GX, &K})
        mbedtls_mpi_free(each);
    return publicValue;
}

void FakeBlufiDevice::send(uint8_t type, uint8_t control, const QByteArray& data)
{
    QByteArray frame;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Leaves out number 1 a single time, so the frames are numbered 0, 2, 3 and so on.
        if (faults.skipSequence && !skipped && sendSequence == 1) {
            skipped = true;
            ++sendSequence;
        }
        // One byte, so 255 is followed by 0. The number is used up even if nobody is subscribed to
        // receive the frame.
        const uint8_t sequence = sendSequence++;
        frame.append(static_cast<char>(type));
        frame.append(static_cast<char>(control));
        frame.append(static_cast<char>(sequence));
        frame.append(static_cast<char>(data.size()));
        // Only the payload is encrypted; type, control, sequence and length stay readable.
        frame.append((control & 0x01) ? cipher(data, sequence, true) : data);
        if (control & 0x02) {
            // The checksum covers sequence, length and the plain data, so a receiver has to
            // decrypt before checking. It goes out low byte first: 0x1234 is sent as 34 12.
            QByteArray covered;
            covered.append(static_cast<char>(sequence));
            covered.append(static_cast<char>(data.size()));
            covered.append(data);
            uint16_t crc = checksum(covered);
            if (faults.badChecksum)
                crc = static_cast<uint16_t>(crc ^ 0xA5A5);
            frame.append(static_cast<char>(crc & 0xFF));
            frame.append(static_cast<char>(crc >> 8));
        }
    }
    if (auto peripheral = link.lock())
        peripheral->sendNotification(kNotify, frame.toStdString());
}

void FakeBlufiDevice::answer(uint8_t type, const QByteArray& data, bool secure)
{
    // 0x03 joins the bits for encryption (0x01) and checksum (0x02).
    send(type, secure ? 0x03 : 0x00, data);
}

// Each fragment but the last has control bit 0x10 and starts with the bytes still to come, itself
// included, low byte first. With 128 bytes and a chunk of 60, the prefixes are 128 and 68, and the
// last 8 bytes go without one. Empty data sends nothing. The chunk must be 1 to 253, so that
// prefix and piece fit the one-byte length.
void FakeBlufiDevice::answerFragmented(uint8_t type, const QByteArray& data, int chunk,
                                       bool endless)
{
    if (endless) {
        // Fragments whose prefix always promises more: 600 of 120 bytes.
        const QByteArray piece(120, '\x11');
        // 600 times 120 is 72000 bytes, more than the 65535 that a two-byte prefix can promise,
        // and no frame without bit 0x10 ever ends the message.
        for (int i = 0; i < 600; ++i) {
            QByteArray body;
            body.append('\xff');
            body.append('\xff');
            body.append(piece);
            send(type, 0x10, body);
        }
        return;
    }
    int offset = 0;
    while (offset < data.size()) {
        const int remaining = data.size() - offset;
        const int length = std::min(chunk, remaining);
        QByteArray body;
        const bool more = remaining > length;
        if (more) {
            body.append(static_cast<char>(remaining & 0xFF));
            body.append(static_cast<char>(remaining >> 8));
        }
        body.append(data.mid(offset, length));
        send(type, more ? 0x10 : 0x00, body);
        offset += length;
    }
}

void FakeBlufiDevice::onWrite(const QByteArray& frame)
{
    // Shorter than the four header bytes: neither recorded nor counted.
    if (frame.size() < 4)
        return;
    const auto type = static_cast<uint8_t>(frame[0]);
    const auto control = static_cast<uint8_t>(frame[1]);
    const auto sequence = static_cast<uint8_t>(frame[2]);
    const int length = static_cast<uint8_t>(frame[3]);
    QByteArray data = frame.mid(4, length);
    bool complete = false;
    QByteArray message;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Recorded as received, still encrypted and before any check, so frames() and
        // framesReceived() include frames that then fail.
        written.push_back(frame);
        ++received;
        if (control & 0x01)
            data = cipher(data, sequence, false);
        if (control & 0x02) {
            // Four header bytes, the data and two checksum bytes: a length of 5 needs 11 bytes. A
            // frame cut short counts as a checksum failure.
            if (frame.size() < 6 + length) {
                ++crcFailures;
                return;
            }
            QByteArray covered;
            covered.append(static_cast<char>(sequence));
            covered.append(static_cast<char>(length));
            covered.append(data);
            const uint16_t expected =
                static_cast<uint16_t>(static_cast<uint8_t>(frame[4 + length]) |
                                      (static_cast<uint8_t>(frame[4 + length + 1]) << 8));
            if (checksum(covered) != expected) {
                ++crcFailures;
                return;
            }
        }
        if (control & 0x10) {
            // Skips the two-byte count without using it; the first frame without bit 0x10 ends the
            // message, and its type is the one passed on.
            reassembly.append(data.mid(2));
        } else {
            reassembly.append(data);
            message = reassembly;
            reassembly.clear();
            complete = true;
        }
    }
    // Called after the lock's scope has ended, since onMessage() takes the mutex itself.
    if (complete)
        onMessage(type, message);
}

void FakeBlufiDevice::onMessage(uint8_t type, const QByteArray& data)
{
    // Works on a copy of the plan, so a setFaults() during this message affects only what send()
    // and agree() read for themselves.
    FaultPlan plan;
    bool secure = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        plan = faults;
        secure = isSecured;
    }
    switch (type) {
    case 0x01: {
        if (data.isEmpty() || data[0] != 0x01)
            return; // the announcement of the length
        int offset = 1;
        QList<QByteArray> parts;
        // Reads p, g and y, each behind a two-byte length, high byte first: 00 80 means 128 bytes.
        // Fewer than three parts end the message without an answer.
        for (int i = 0; i < 3 && offset + 2 <= data.size(); ++i) {
            const int length =
                (static_cast<uint8_t>(data[offset]) << 8) | static_cast<uint8_t>(data[offset + 1]);
            parts << data.mid(offset + 2, length);
            offset += 2 + length;
        }
        if (parts.size() != 3)
            return;
        // Drops the link in place of an answer, before a key is agreed.
        if (plan.disconnect) {
            if (auto peripheral = link.lock())
                peripheral->dropLink();
            return;
        }
        // The key is stored before the public value is sent. A failed agreement returns an empty
        // value, for which no frame goes out.
        const QByteArray value = agree(parts[0], parts[1], parts[2]);
        answerFragmented(0x01, value, 60, plan.endlessFragments);
        return;
    }
    case 0x04: {
        std::lock_guard<std::mutex> lock(mutex);
        // Decides whether later status and error answers are sent encrypted and with a checksum; a
        // value other than 0x03 switches that off again.
        isSecured = !data.isEmpty() && data[0] == 0x03;
        return;
    }
    case 0x08: {
        std::lock_guard<std::mutex> lock(mutex);
        opModeValue = data.isEmpty() ? 0 : static_cast<uint8_t>(data[0]);
        return;
    }
    case 0x09: {
        std::lock_guard<std::mutex> lock(mutex);
        stationSsid = unescape(data);
        return;
    }
    case 0x0D: {
        std::lock_guard<std::mutex> lock(mutex);
        stationPassword = unescape(data);
        return;
    }
    case 0x0C: {
        std::function<void(QString, QString)> joinCallback;
        QString ssidNow;
        QString passwordNow;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Joining succeeds whenever a network name was set before; the password is not
            // checked. The status report then carries 0 for joined, else 1.
            hasJoined = !stationSsid.isEmpty();
            staConn = hasJoined ? 0 : 1;
            joinCallback = onJoin;
            ssidNow = stationSsid;
            passwordNow = stationPassword;
        }
        // Called with copies and without the lock, so the callback may use the getters.
        if (joinCallback && !ssidNow.isEmpty())
            joinCallback(ssidNow, passwordNow);
        return;
    }
    case 0x14: {
        QByteArray report;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Three bytes: the mode, the join state and a zero.
            report.append(static_cast<char>(opModeValue));
            report.append(static_cast<char>(staConn));
            report.append('\0');
        }
        answer(0x3D, report, secure);
        return;
    }
    case 0x24: {
        if (plan.errorReport) {
            answer(0x49, QByteArray(1, '\x07'), secure);
            return;
        }
        QByteArray list;
        QList<Network> copy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            copy = networks;
        }
        for (int i = 0; i < copy.size(); ++i) {
            // Puts a zero length in front of the second entry, so the fault needs at least two
            // networks to show.
            if (plan.zeroLengthEntry && i == 1)
                list.append('\0');
            const QByteArray name = copy[i].ssid.toUtf8();
            // The length counts the signal byte and the name: "home" at -50 is written as 05 CE
            // and then the four letters.
            list.append(static_cast<char>(name.size() + 1));
            list.append(static_cast<char>(static_cast<int8_t>(copy[i].rssi)));
            list.append(name);
        }
        // Cut every 100 bytes without regard to entries, so one may be split between two
        // fragments. With no networks, nothing is sent.
        answerFragmented(0x45, list, 100, false);
        return;
    }
    case 0x20: {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
        return;
    }
    default:
        return;
    }
}

QByteArray FakeBlufiDevice::key() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return sessionKey;
}

QString FakeBlufiDevice::ssid() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return stationSsid;
}

QString FakeBlufiDevice::password() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return stationPassword;
}

bool FakeBlufiDevice::secured() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return isSecured;
}

bool FakeBlufiDevice::closeReceived() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return closed;
}

bool FakeBlufiDevice::joined() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return hasJoined;
}

int FakeBlufiDevice::checksumFailures() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return crcFailures;
}

int FakeBlufiDevice::framesReceived() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return received;
}

int FakeBlufiDevice::opMode() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return opModeValue;
}

std::vector<QByteArray> FakeBlufiDevice::frames() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return written;
}

// Empties only the recorded frames; the framesReceived() count goes on.
void FakeBlufiDevice::clearFrames()
{
    std::lock_guard<std::mutex> lock(mutex);
    written.clear();
}
