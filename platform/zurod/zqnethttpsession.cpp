#include "zqnethttpsession.h"

#include "zqnethttp.h"
#include "zqnetutil.h"

namespace {
constexpr int kTimeoutMs = 30000;
constexpr size_t kPiece = 64 * 1024;
}  // namespace

zqnethttpsession::zqnethttpsession(const ZQNET_HTTP_CLIENT_REQUEST &r)
    : m_url(zqnetutil::copyText(r.url)),
      m_postData(zqnetutil::copyText(r.postData)),
      m_hasPostData(r.postData != nullptr),
      m_get(r.method == 0),
      m_callback(r.answerCallback),
      m_user(r.userValue),
      m_http(std::make_shared<zqnethttp>())
{
}

zqnethttpsession::~zqnethttpsession() = default;

bool zqnethttpsession::begin()
{
    zqnethttp::url u;
    if (!zqnethttp::parseUrl(m_url, u))
        return false;
    auto self = shared_from_this();
    m_thread = std::thread([self] { self->run(); });
    return true;
}

void zqnethttpsession::run()
{
    zqnetutil::nameThread("http");
    zqnethttpanswer answer;
    const bool ok = m_http->request(m_get ? "GET" : "POST", m_url, {}, m_hasPostData ? m_postData : std::string(),
                                    kTimeoutMs, answer);
    if (!m_callback)
        return;
    ZQNET_HTTP_ANSWER record{};
    record.userValue = m_user;
    record.httpStatus = answer.status;
    if (!ok) {
        record.data = "";
        m_gate.run([&] { m_callback(&record, 0, 0, -1); });
        return;
    }
    size_t at = 0;
    do {
        const size_t n = std::min(kPiece, answer.body.size() - at);
        const bool last = at + n >= answer.body.size();
        record.data = answer.body.data() + at;
        record.length = int32_t(n);
        if (!m_gate.run([&] { m_callback(&record, 0, int(n), last ? 1 : 0); }))
            return;
        at += n;
    } while (at < answer.body.size());
}

void zqnethttpsession::stop()
{
    m_gate.close();
    m_http->abort();
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}
