/*
 * Reads card numbers through PC/SC. Each read opens its own CardSession, which finds a reader
 * holding a card and connects to it, then exchanges commands with transmit and releases everything
 * on destruction. The commands and the decoding of the answers come from card_commands, and
 * service errors become user texts in pcscFailureText. Both read methods leave through finish,
 * which hands back the number or fills in the error.
 */
#include "pcsc_card_reader.h"

#include "card_commands.h"

#include <cstring>
#include <vector>
#include <winscard.h>
#include <wintypes.h>

using namespace Qt::Literals::StringLiterals;

namespace platform::card_reader {
namespace {

// The answer buffer of one short APDU: up to 256 data bytes and the status.
constexpr DWORD answerCapacity = MAX_BUFFER_SIZE;

// One read: the context, the reader that holds a card and the connection to that card. Everything
// is released when the session ends, whatever happened.
class CardSession
{
public:
    CardSession() = default;
    // The destructor releases the handles, so a copy would release them twice.
    CardSession(const CardSession &) = delete;
    CardSession &operator=(const CardSession &) = delete;
    ~CardSession()
    {
        // The flags tell how far open() got. The card is let go before the context its connection
        // was made in.
        if (m_connected) {
            SCardDisconnect(m_card, SCARD_LEAVE_CARD);
        }
        if (m_hasContext) {
            SCardReleaseContext(m_context);
        }
    }

    // Connects to the card on the first reader that holds one. Returns false and sets *why otherwise.
    bool open(QString *why)
    {
        LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &m_context);
        if (rv != SCARD_S_SUCCESS) {
            return fail(why, rv);
        }
        // Set at once, so the context is released even if a later step of open() fails.
        m_hasContext = true;
        std::string reader;
        if (!findReaderWithCard(&reader, why)) {
            return false;
        }
        DWORD protocol = 0;
        // Offers both protocols; the one agreed with the card comes back in protocol, and transmit
        // must use the matching header.
        rv = SCardConnect(m_context, reader.c_str(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &m_card,
                          &protocol);
        if (rv != SCARD_S_SUCCESS) {
            return fail(why, rv);
        }
        m_connected = true;
        m_protocol = protocol;
        return true;
    }

    // Sends one command; *answer receives the card's data and status bytes.
    bool transmit(const QByteArray &command, QByteArray *answer, QString *why)
    {
        const SCARD_IO_REQUEST *pci = m_protocol == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
        // The buffer has to be at full size before the call, as length goes in as its capacity and
        // comes back as the bytes received. A 4-byte UID with its status shrinks it to 6.
        answer->resize(answerCapacity);
        DWORD length = answerCapacity;
        const LONG rv =
            SCardTransmit(m_card, pci, reinterpret_cast<const BYTE *>(command.constData()), DWORD(command.size()),
                          nullptr, reinterpret_cast<BYTE *>(answer->data()), &length);
        if (rv != SCARD_S_SUCCESS) {
            answer->clear();
            return fail(why, rv);
        }
        answer->resize(qsizetype(length));
        return true;
    }

private:
    static bool fail(QString *why, LONG code)
    {
        *why = pcscFailureText(code);
        return false;
    }

    bool findReaderWithCard(std::string *found, QString *why)
    {
        DWORD length = 0;
        // With no buffer the call only reports the size the list needs; the second call fills it.
        LONG rv = SCardListReaders(m_context, nullptr, nullptr, &length);
        if (rv != SCARD_S_SUCCESS) {
            return fail(why, rv);
        }
        std::vector<char> names(length);
        rv = SCardListReaders(m_context, nullptr, names.data(), &length);
        if (rv != SCARD_S_SUCCESS) {
            return fail(why, rv);
        }
        // The list is a sequence of NUL-terminated names ending with an empty one.
        std::vector<SCARD_READERSTATE> states;
        // For "A", NUL, "B", NUL, NUL the names start at offsets 0 and 2, and the empty one at 4
        // ends the loop. The states point into names, which must stay unchanged while they are in
        // use.
        for (const char *name = names.data(); name < names.data() + length && *name; name += strlen(name) + 1) {
            SCARD_READERSTATE state{};
            state.szReader = name;
            state.dwCurrentState = SCARD_STATE_UNAWARE;
            states.push_back(state);
        }
        if (states.empty()) {
            *why = noReaderText();
            return false;
        }
        // A timeout of 0 only asks for the present state; a read never waits for a card.
        rv = SCardGetStatusChange(m_context, 0, states.data(), DWORD(states.size()));
        // A timeout is not a failure here; the states are still examined below.
        if (rv != SCARD_S_SUCCESS && rv != SCARD_E_TIMEOUT) {
            return fail(why, rv);
        }
        // A card that does not answer is only remembered, since a later reader may hold a usable
        // one. It decides the error text if none does.
        bool muteCard = false;
        for (const SCARD_READERSTATE &state : states) {
            if (!(state.dwEventState & SCARD_STATE_PRESENT)) {
                continue;
            }
            if (state.dwEventState & SCARD_STATE_MUTE) {
                muteCard = true;
                continue;
            }
            *found = state.szReader;
            return true;
        }
        *why = muteCard ? pcscFailureText(SCARD_W_UNRESPONSIVE_CARD) : noCardText();
        return false;
    }

    SCARDCONTEXT m_context = 0;
    SCARDHANDLE m_card = 0;
    DWORD m_protocol = 0;
    bool m_hasContext = false;
    bool m_connected = false;
};

// A failed answer carries an empty number, so returning it tells the caller of the failure even
// without an error pointer. On success *error is left untouched.
QString finish(const CardAnswer &answer, QString *error)
{
    if (!answer.ok() && error) {
        *error = answer.error;
    }
    return answer.number;
}

QString failWith(const QString &why, QString *error)
{
    return finish(CardAnswer::failure(why), error);
}

} // namespace

QString pcscFailureText(long code)
{
    switch (code) {
    case SCARD_E_NO_SERVICE:
    case SCARD_E_SERVICE_STOPPED:
        return u"读卡服务未启动"_s;
    case SCARD_E_NO_READERS_AVAILABLE:
    case SCARD_E_UNKNOWN_READER:
    case SCARD_E_READER_UNAVAILABLE:
        return noReaderText();
    case SCARD_E_NO_SMARTCARD:
    case SCARD_W_REMOVED_CARD:
        return noCardText();
    case SCARD_W_UNRESPONSIVE_CARD:
    case SCARD_W_UNPOWERED_CARD:
        return u"读卡失败：卡片没有应答，请重新放卡"_s;
    case SCARD_W_RESET_CARD:
        return u"读卡失败：卡片被复位，请重试"_s;
    case SCARD_E_SHARING_VIOLATION:
        return u"读卡失败：读卡器正被其他程序使用"_s;
    case SCARD_E_PROTO_MISMATCH:
        return u"读卡失败：卡片不支持读卡器的通信方式"_s;
    default:
        // The cast to 32 unsigned bits prints a negative code as eight hex digits without a sign.
        return u"读卡失败：读卡服务报错 0x%1"_s.arg(
            QString::number(quint32(code), 16).toUpper().rightJustified(8, QLatin1Char('0')));
    }
}

QString PcscCardReader::Read_M1(QString *error)
{
    CardSession session;
    QString why;
    QByteArray answer;
    // transmit runs only once open() has succeeded; whichever fails has set why.
    if (!session.open(&why) || !session.transmit(getUidCommand(), &answer, &why)) {
        return failWith(why, error);
    }
    return finish(numberFromUidAnswer(answer), error);
}

QString PcscCardReader::Read_4442(QString *error)
{
    CardSession session;
    QString why;
    QByteArray answer;
    if (!session.open(&why) || !session.transmit(selectMemoryCardCommand(), &answer, &why)) {
        return failWith(why, error);
    }
    // A successful transmit only means that an answer arrived; a refusal shows in its status
    // bytes. The read must not go ahead unless the card type was accepted.
    if (const QString refused = statusError(answer); !refused.isEmpty()) {
        return failWith(refused, error);
    }
    // Asks for 32 bytes from address 0x20, that is bytes 32 to 63, and replaces the earlier
    // answer.
    if (!session.transmit(readMemoryCommand(memoryNumberAddress, memoryNumberLength), &answer, &why)) {
        return failWith(why, error);
    }
    return finish(numberFromMemoryAnswer(answer), error);
}

std::unique_ptr<CardReader> makeSystemReader()
{
    return std::make_unique<PcscCardReader>();
}

} // namespace platform::card_reader
