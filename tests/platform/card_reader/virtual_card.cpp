/*
 * Plays a smart card at the far end of a TCP connection to the reader driver. insert() connects
 * and starts a thread in serve(), which reads framed messages, handles one-byte controls itself
 * and sends back what answer() returns for the others. remove() raises m_stop, joins the thread
 * and only then closes the socket, so the thread never works on a closed descriptor. m_commands is
 * shared by both threads under m_mutex, while insert() touches m_memorySelected only when no
 * thread runs.
 */
#include "virtual_card.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace card_test {
namespace {

constexpr int memorySize = 256;
constexpr char controlAtr = 4;
constexpr int pollMs = 50; // how often the serving thread looks at its stop flag

QByteArray bytes(const char *hexText)
{
    return QByteArray::fromHex(QByteArray(hexText));
}

// Waits for and reads exactly size bytes; false when the peer closed or the card is being removed.
bool readExactly(int fd, char *into, int size, const std::atomic<bool> &stop)
{
    int got = 0;
    // TCP may deliver a message in pieces, so this loops until all bytes are in. The short poll
    // bounds how long remove() waits for the thread, about 50 ms on an idle connection.
    while (got < size) {
        if (stop) {
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, pollMs);
        if (ready < 0) {
            return false;
        }
        if (ready == 0) {
            continue;
        }
        const ssize_t n = recv(fd, into + got, size_t(size - got), 0);
        if (n <= 0) {
            return false;
        }
        got += int(n);
    }
    return true;
}

bool sendMessage(int fd, const QByteArray &message)
{
    QByteArray framed;
    // High byte first: the two-byte answer 6A 81 travels as 00 02 6A 81.
    framed.append(char((message.size() >> 8) & 0xFF));
    framed.append(char(message.size() & 0xFF));
    framed.append(message);
    // MSG_NOSIGNAL turns a connection closed by the driver into an error return instead of a
    // SIGPIPE that would end the test process.
    return send(fd, framed.constData(), size_t(framed.size()), MSG_NOSIGNAL) == framed.size();
}

} // namespace

std::unique_ptr<VirtualCard> VirtualCard::contactless(const QByteArray &uid)
{
    return std::make_unique<VirtualCard>(Kind::Contactless, uid);
}

std::unique_ptr<VirtualCard> VirtualCard::memory4442(const QByteArray &memory)
{
    QByteArray full = memory.left(memorySize);
    // With 32 bytes given, 224 bytes of 0xFF follow; input longer than 256 bytes was already cut
    // by left().
    full.append(QByteArray(memorySize - full.size(), char(0xFF)));
    return std::make_unique<VirtualCard>(Kind::Memory4442, full);
}

VirtualCard::VirtualCard(Kind kind, const QByteArray &data) : m_kind(kind), m_data(data) {}

VirtualCard::~VirtualCard()
{
    remove();
}

bool VirtualCard::insert(int port)
{
    // Assigning to a std::thread that is still joinable terminates the program, so an earlier
    // insertion is ended first. This also leaves m_stop true, which is why it is reset before the
    // new thread starts.
    remove();
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        remove();
        return false;
    }
    m_stop = false;
    m_memorySelected = false;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void VirtualCard::remove()
{
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

QList<QByteArray> VirtualCard::commands() const
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

void VirtualCard::serve()
{
    while (!m_stop) {
        unsigned char header[2];
        if (!readExactly(m_fd, reinterpret_cast<char *>(header), 2, m_stop)) {
            return;
        }
        // The unsigned header bytes keep values from 0x80 up from turning negative. A header of 01
        // 02 announces 258 bytes.
        QByteArray message(header[0] << 8 | header[1], '\0');
        if (!readExactly(m_fd, message.data(), int(message.size()), m_stop)) {
            return;
        }
        if (message.size() == 1) {
            // Power and reset need no answer; only the ATR is asked for.
            if (message.at(0) == controlAtr && !sendMessage(m_fd, atr())) {
                return;
            }
            if (message.at(0) != controlAtr) {
                m_memorySelected = false;
            }
            continue;
        }
        {
            // Recorded before the answer goes out, so once a reader has its answer, commands()
            // already lists the command. The block releases the lock before the send.
            const std::lock_guard lock(m_mutex);
            m_commands.append(message);
        }
        if (!sendMessage(m_fd, answer(message))) {
            return;
        }
    }
}

QByteArray VirtualCard::atr() const
{
    // A contactless card as contactless readers present it, and a synchronous memory card as contact
    // readers commonly present it (T=0, the card's four answer bytes as historical bytes).
    return m_kind == Kind::Contactless ? bytes("3B8F8001804F0CA000000306030001000000006A") : bytes("3B04A2131091");
}

QByteArray VirtualCard::answer(const QByteArray &apdu)
{
    const QByteArray functionNotSupported = bytes("6A81");
    if (m_kind == Kind::Contactless) {
        return apdu == bytes("FFCA000000") ? m_data + bytes("9000") : functionNotSupported;
    }
    // Only this exact selection unlocks reading; power and reset controls in serve() revoke it.
    if (apdu == bytes("FFA4000001"
                      "06")) {
        m_memorySelected = true;
        return bytes("9000");
    }
    if (apdu.size() == 5 && apdu.startsWith(bytes("FFB000"))) {
        if (!m_memorySelected) {
            return bytes("6986"); // command not allowed: no card type selected
        }
        const int address = quint8(apdu.at(3));
        // A length byte of 0 means 256. FF B0 00 20 20 reads 32 bytes from address 32, and mid()
        // shortens a read that runs past the end: address 0xF0 with length 32 yields 16 bytes.
        const int length = apdu.at(4) == 0 ? memorySize : quint8(apdu.at(4));
        return m_data.mid(address, length) + bytes("9000");
    }
    return functionNotSupported;
}

} // namespace card_test
