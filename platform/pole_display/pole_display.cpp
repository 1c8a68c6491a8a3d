/*
 * Drives the pole display over a serial port that is opened for writing only. devicePath() gives
 * the device name, open() sets the port up through com_init() and clears the display, and later
 * commands go out through com_send(). An owned port object that is open is what marks the display
 * as usable, so sending before open() simply fails.
 */
#include "pole_display/pole_display.h"

#include "pole_display/pole_commands.h"

#include <QLoggingCategory>
#include <QSerialPort>

using namespace Qt::Literals::StringLiterals;

namespace pole_display {

namespace {

Q_LOGGING_CATEGORY(poleLog, "wx.pole_display")

constexpr int writeTimeoutMs = 500;

} // namespace

QString devicePath(int port, const QString &configuredPath)
{
    if (port <= 0) {
        return {};
    }
    if (!configuredPath.trimmed().isEmpty()) {
        return configuredPath.trimmed();
    }
    return u"/dev/ttyS%1"_s.arg(port - 1);
}

PoleDisplay::PoleDisplay() = default;

PoleDisplay::~PoleDisplay()
{
    if (m_port && m_port->isOpen()) {
        m_port->close();
    }
}

bool PoleDisplay::com_init(const QString &device, quint32 baud)
{
    // Replacing the object destroys an earlier port, which closes it before the device is opened
    // again.
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::WriteOnly)) {
        qCWarning(poleLog) << "cannot open the pole display on" << device << ":" << m_port->errorString();
        m_port.reset();
        return false;
    }
    const bool set = m_port->setBaudRate(qint32(baud)) && m_port->setDataBits(QSerialPort::Data8) &&
                     m_port->setParity(QSerialPort::NoParity) && m_port->setStopBits(QSerialPort::OneStop) &&
                     m_port->setFlowControl(QSerialPort::NoFlowControl);
    // A refused setting is only logged: the port stays open and the result is still true.
    if (!set) {
        qCWarning(poleLog) << "cannot set up the pole display on" << device << ":" << m_port->errorString();
    }
    return true;
}

bool PoleDisplay::com_send(const QByteArray &bytes)
{
    if (!isOpen()) {
        return false;
    }
    // write() merely queues the bytes; the wait pushes them out and can hold the caller for up to
    // 500 ms.
    if (m_port->write(bytes) != bytes.size() || !m_port->waitForBytesWritten(writeTimeoutMs)) {
        qCWarning(poleLog) << "cannot write to the pole display:" << m_port->errorString();
        return false;
    }
    return true;
}

bool PoleDisplay::open(const QString &device, quint32 baud)
{
    return com_init(device, baud) && clear();
}

bool PoleDisplay::showAmount(int indicator, double amount)
{
    // The amount is sent even if the indicator command failed, but the result is true only when
    // both went out.
    const bool shown = com_send(indicatorCommand(indicator));
    return com_send(amountCommand(amount)) && shown;
}

bool PoleDisplay::clear()
{
    return com_send(clearCommand());
}

bool PoleDisplay::isOpen() const
{
    return m_port && m_port->isOpen();
}

} // namespace pole_display
