// A member card for tests, served to the virtual reader driver of pcscd over TCP. The driver
// listens on a port per slot; a card is "on the reader" while its connection is open. Messages both
// ways are a 2-byte big-endian length and the bytes; a 1-byte message from the driver is a control
// (0 power off, 1 power on, 2 reset, 4 send the ATR), anything longer is an APDU answered with the
// response data and status.
#pragma once

#include <QByteArray>
#include <QList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace card_test {

class VirtualCard
{
public:
    enum class Kind { Contactless, Memory4442 };

    // A contactless card answering GET DATA with uid.
    static std::unique_ptr<VirtualCard> contactless(const QByteArray &uid);
    // A 4442 card with this main memory (256 bytes; shorter is padded with 0xFF, as blank memory).
    static std::unique_ptr<VirtualCard> memory4442(const QByteArray &memory);

    VirtualCard(Kind kind, const QByteArray &data);
    VirtualCard(const VirtualCard &) = delete;
    VirtualCard &operator=(const VirtualCard &) = delete;
    ~VirtualCard();

    // Puts the card on the reader slot listening on port. Returns false when it cannot connect.
    bool insert(int port);
    // Takes the card off the reader: closes the connection.
    void remove();

    // The APDUs the card received so far, in order.
    QList<QByteArray> commands() const;

private:
    void serve();
    QByteArray answer(const QByteArray &apdu);
    QByteArray atr() const;

    Kind m_kind;
    QByteArray m_data; // the UID, or the 256 bytes of main memory
    bool m_memorySelected = false;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_commands;
};

} // namespace card_test
