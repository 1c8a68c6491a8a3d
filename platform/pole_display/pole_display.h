// The customer pole display on a serial port at 2400 baud, 8 data bits, no parity, one stop bit.
// The checkout opens it with its port number from the settings ([KX] COM_KX; 0 or missing means
// no display), shows the bill total on it and closes it when the checkout closes. A display that
// cannot be opened or written to is logged and otherwise ignored: the checkout never waits for it.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

namespace pole_display {

inline constexpr quint32 displayBaud = 2400;
// The indicator the checkout's amount is shown under.
inline constexpr int totalIndicator = 2;

// The device of port `port` (1 is the first serial port, /dev/ttyS0), unless `configuredPath`
// names one; empty for port 0 or less.
QString devicePath(int port, const QString &configuredPath = {});

class PoleDisplay
{
public:
    PoleDisplay();
    ~PoleDisplay(); // closes the port
    PoleDisplay(const PoleDisplay &) = delete;
    PoleDisplay &operator=(const PoleDisplay &) = delete;

    // Opens `device` at `baud`; false, logged, when it cannot be opened.
    bool com_init(const QString &device, quint32 baud);
    // Writes the bytes; false, logged, when the port is not open or the write fails.
    bool com_send(const QByteArray &bytes);

    // Opens the display and clears it.
    bool open(const QString &device, quint32 baud = displayBaud);
    // Shows `amount` under `indicator`: the indicator command, then the amount command.
    bool showAmount(int indicator, double amount);
    bool clear();
    bool isOpen() const;

private:
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace pole_display
