// Device answers to the password requests as the client reads them: every parser takes any JSON, and the first
// password and the secondary authentication built from what it read stay within their bounds.
#include "pswrulecheck.h"
#include "zqdevpassword.h"

#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject answer =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), int(size))).object();
    using namespace zqDevPassword;
    LoginRange range;
    parseLoginRange(answer, &range);
    if (range.minLength < 1 || range.maxLength < range.minLength)
        std::abort();
    RecoverRange recover;
    if (parseRecoverRange(answer, &recover) && recover.questions.size() > kMostQuestions)
        std::abort();
    AuthRange auth;
    parseAuthRange(answer, &auth);
    AuthInfo info;
    if (parseAuthInfo(answer, &info) && (info.mac.size() > kLongestText || info.mode.size() > kLongestText))
        std::abort();
    if (reason(answer).size() > kLongestText)
        std::abort();
    authSetMessage(answer, true);
    const KeyRecord key = firstKey(answer);
    if (key.key.size() > kLongestText)
        std::abort();
    QJsonObject out;
    secondaryAuthentication(QStringLiteral("admin123"), answer, false, &out);
    PswRuleCheck rules;
    rules.parseAccountRules(answer.value(QLatin1String("data")).toObject().value(QLatin1String("password")).toObject());
    if (rules.minLength() < 1 || rules.maxLength() > PswRuleCheck::kLongestPassword)
        std::abort();
    rules.setPeerKey(key.key, key.seq);
    FirstPassword input;
    input.password = QStringLiteral("Garden-2024");
    firstPasswordEncrypted(input, rules, &out, nullptr);
    // A second user's authorisation never carries the password as it was typed.
    QJsonObject sealed;
    if (doubleAuthorisation(QStringLiteral("second"), input.password, answer, &sealed) &&
        QJsonDocument(sealed).toJson().contains("Garden-2024"))
        std::abort();
    return 0;
}
