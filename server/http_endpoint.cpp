#include "http_endpoint.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <algorithm>
#include <openssl/crypto.h>
#include <wire_codec.h>
#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::string_view pathPrefix = "/datasnap/rest/TServerMethods1/";
constexpr int maxClientIdLength = 100;
constexpr std::size_t inflateChunkBytes = 64 * 1024;
constexpr const char *jsonType = "application/json; charset=utf-8";
// The parameters decoded from a JSON body take at most this many times its bytes: the smallest cell
// of a packet's rows, a digit and its comma, becomes an eight-byte value and its null flag.
constexpr qint64 decodedCopies = 5;

std::optional<QByteArray> gzipped(const QByteArray &data)
{
    // The fastest level: it still shrinks packet JSON about sixfold, at several times the speed of
    // the default level, which would cost more time than it saves on a shop's network.
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        return std::nullopt;
    }
    out.resize(qsizetype(zs.total_out));
    return out;
}

enum class Inflated { Whole, TooLarge, OverBudget, Corrupt };

// A gzip or zlib body into `out`, stopping as soon as it would pass `limit` or find no more room in
// `hold`: a small body that inflates to gigabytes costs no more than the limit.
Inflated inflateBody(const std::string &body, std::size_t limit, QByteArray *out, BudgetHold *hold)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) { // 15 + 32: either wrapper, found from the header
        return Inflated::Corrupt;
    }
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    zs.avail_in = uInt(body.size());
    Inflated verdict = Inflated::Corrupt;
    while (true) {
        const qsizetype used = out->size();
        if (!hold->growTo(used + qsizetype(inflateChunkBytes))) {
            verdict = Inflated::OverBudget;
            break;
        }
        out->resize(used + qsizetype(inflateChunkBytes));
        zs.next_out = reinterpret_cast<Bytef *>(out->data() + used);
        zs.avail_out = uInt(inflateChunkBytes);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        out->resize(qsizetype(zs.total_out));
        if (zs.total_out > limit) {
            verdict = Inflated::TooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            verdict = Inflated::Whole;
            break;
        }
        if (rc != Z_OK) {
            break;
        }
    }
    inflateEnd(&zs);
    return verdict;
}

HttpReply jsonReply(int status, QByteArray body)
{
    HttpReply reply;
    reply.status = status;
    reply.headers.emplace_back("Content-Type", jsonType);
    reply.body = std::move(body);
    return reply;
}

// The client id of Basic authentication: valid UTF-8 (two ids that differ only in broken bytes
// would otherwise decode to one session), at most 100 characters, no white space or control
// characters.
std::optional<QString> clientIdFrom(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString id = decoder(bytes);
    if (decoder.hasError() || id.isEmpty() || id.size() > maxClientIdLength ||
        std::any_of(id.cbegin(), id.cend(),
                    [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; })) {
        return std::nullopt;
    }
    return id;
}

} // namespace

QByteArray passwordDigest(const QByteArray &password)
{
    return QCryptographicHash::hash(password, QCryptographicHash::Sha256);
}

ClientAuthorization authorizeClient(std::string_view authorization, const QByteArray &digest)
{
    static constexpr std::string_view scheme = "Basic ";
    if (authorization.size() <= scheme.size() || authorization.substr(0, scheme.size()) != scheme) {
        return {};
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(authorization.data() + scheme.size(), qsizetype(authorization.size() - scheme.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return {};
    }
    const qsizetype colon = decoded.decoded.indexOf(':');
    if (colon <= 0) {
        return {};
    }
    // Digests of equal length compared in constant time: neither the password's length nor its
    // first differing byte shows in the timing.
    const QByteArray given = passwordDigest(decoded.decoded.mid(colon + 1));
    if (CRYPTO_memcmp(given.constData(), digest.constData(), std::size_t(digest.size())) != 0) {
        return {};
    }
    const std::optional<QString> clientId = clientIdFrom(decoded.decoded.left(colon));
    if (!clientId) {
        return {ClientAuthorization::Verdict::InvalidClientId, {}};
    }
    return {ClientAuthorization::Verdict::Accepted, *clientId};
}

HttpEndpoint::HttpEndpoint(Dispatcher &dispatcher, QByteArray connectionPassword, const HttpLimits &limits)
    : m_dispatcher(dispatcher), m_passwordDigest(passwordDigest(connectionPassword)),
      m_maxBodyBytes(limits.maxBodyBytes), m_listener(*this, limits)
{
}

HttpReply HttpEndpoint::refuse(int status, const QString &text)
{
    return jsonReply(status, wire::encodeError(text));
}

std::optional<HttpReply> HttpEndpoint::headRefusal(const HttpRequest &head, ClientAuthorization *auth)
{
    const std::string_view path = std::string_view(head.target).substr(0, head.target.find('?'));
    const std::string_view methodName = path.substr(std::min(path.size(), pathPrefix.size()));
    if (head.method != "POST" || !path.starts_with(pathPrefix) || methodName.empty() ||
        !std::all_of(methodName.begin(), methodName.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; })) {
        return refuse(404, u"未知的地址：%1 %2"_s.arg(QString::fromStdString(head.method),
                                                      QString::fromUtf8(path.data(), qsizetype(path.size()))));
    }
    *auth = authorizeClient(head.header("authorization"), m_passwordDigest);
    if (auth->verdict == ClientAuthorization::Verdict::WrongPassword) {
        HttpReply reply = refuse(401, u"连接密码错误"_s);
        reply.headers.emplace_back("WWW-Authenticate", "Basic realm=\"TServerMethods1\"");
        return reply;
    }
    if (auth->verdict == ClientAuthorization::Verdict::InvalidClientId) {
        return refuse(400,
                      u"客户端标识无效：须为 1 至 %1 个字符的 UTF-8 文本，不含空白和控制字符"_s.arg(maxClientIdLength));
    }
    return std::nullopt;
}

std::optional<HttpReply> HttpEndpoint::admit(const HttpRequest &head)
{
    const std::string_view path = std::string_view(head.target).substr(0, head.target.find('?'));
    if (m_officialAccount && OfficialAccountRoute::isOwnPath(path)) {
        return std::nullopt; // the platform signs its calls in the address; its bodies are small
    }
    // A wrong password or an address that is not ours is refused before the body; any other
    // refusal of the header (a bad client id) waits for the body, so that the connection stays open.
    ClientAuthorization auth;
    std::optional<HttpReply> refusal = headRefusal(head, &auth);
    if (refusal && refusal->status != 401 && refusal->status != 404) {
        return std::nullopt;
    }
    return refusal;
}

HttpReply HttpEndpoint::handle(HttpRequest &request, const HttpPeer &peer)
{
    const std::string_view path = std::string_view(request.target).substr(0, request.target.find('?'));
    if (m_officialAccount && OfficialAccountRoute::isOwnPath(path)) {
        return m_officialAccount->handle(request);
    }
    ClientAuthorization auth;
    if (std::optional<HttpReply> refusal = headRefusal(request, &auth)) {
        return std::move(*refusal);
    }
    const std::string_view methodName = path.substr(pathPrefix.size());

    // The inflated copy and the decoded parameters take room in the body budget beside the body.
    BudgetHold inflatedHold(&m_listener.bodyBudget());
    QByteArray inflated;
    QByteArrayView body(request.body.data(), qsizetype(request.body.size()));
    const std::string_view encoding = request.header("content-encoding");
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
        const Inflated verdict = inflateBody(request.body, m_maxBodyBytes, &inflated, &inflatedHold);
        if (verdict == Inflated::TooLarge) {
            return refuse(413, u"请求过大：解压后超过 %1 字节"_s.arg(m_maxBodyBytes));
        }
        if (verdict == Inflated::OverBudget) {
            return refuse(503, HttpRequestReader::overBudgetText());
        }
        if (verdict == Inflated::Corrupt) {
            return refuse(400, u"请求体无法解压"_s);
        }
        body = inflated;
    } else if (!encoding.empty() && encoding != "identity") {
        return refuse(
            415, u"不支持的请求压缩方式：%1"_s.arg(QString::fromUtf8(encoding.data(), qsizetype(encoding.size()))));
    }

    if (!inflatedHold.growTo(inflated.size() + body.size() * decodedCopies)) {
        return refuse(503, HttpRequestReader::overBudgetText());
    }
    DispatchReply reply = m_dispatcher.call(QString::fromLatin1(methodName.data(), qsizetype(methodName.size())), body,
                                            auth.clientId, {peer.address, peer.gone});
    if (std::size_t(reply.body.size()) > gzipThresholdBytes &&
        request.header("accept-encoding").find("gzip") != std::string_view::npos) {
        if (std::optional<QByteArray> packed = gzipped(reply.body)) {
            HttpReply compressed = jsonReply(reply.httpStatus, std::move(*packed));
            compressed.headers.emplace_back("Content-Encoding", "gzip");
            compressed.hold = std::move(reply.hold);
            return compressed;
        }
    }
    HttpReply plain = jsonReply(reply.httpStatus, std::move(reply.body));
    plain.hold = std::move(reply.hold);
    return plain;
}
