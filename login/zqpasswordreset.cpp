#include "zqpasswordreset.h"

#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqlanguagetable.h"
#include "zqusertable.h"

namespace {
const int kQuestionTexts[zquserpwdtable::kQuestionCount] = {867, 868, 869, 870, 871, 872, 873, 874, 875, 876};
const int kDovrelQuestionTexts[zquserpwdtable::kQuestionCount] = {2614, 2615, 2616, 2617, 2618,
                                                                  2619, 2620, 2621, 2622, 2623};
} // namespace

zqpasswordreset::zqpasswordreset()
    : m_questions(zquserpwdtable().queryQuestions())
{
}

QString zqpasswordreset::questionText(int questionId)
{
    if (questionId < 0 || questionId >= zquserpwdtable::kQuestionCount)
        return QString();
    const bool dovrel = zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL);
    return getLangText(dovrel ? kDovrelQuestionTexts[questionId] : kQuestionTexts[questionId]);
}

zqpasswordreset::Result zqpasswordreset::saveQuestions(int firstId, const QString &firstAnswer, int secondId,
                                                       const QString &secondAnswer)
{
    // The two lists keep the questions different.
    if (firstId < 0 || firstId >= kQuestionsPerList || secondId < kQuestionsPerList
        || secondId >= zquserpwdtable::kQuestionCount)
        return SaveFailed;
    const QString first = zqCredentials::hashSecret(firstAnswer.trimmed());
    const QString second = zqCredentials::hashSecret(secondAnswer.trimmed());
    if (first.isEmpty() || second.isEmpty())
        return EmptyAnswer;
    return zquserpwdtable().replaceQuestions({{firstId, first}, {secondId, second}}) ? Ok : SaveFailed;
}

zqpasswordreset::Result zqpasswordreset::checkNewPassword(const QString &password, const QString &confirm)
{
    const QString typed = password.trimmed();
    if (typed.size() < kMinPasswordLength)
        return TooShort;
    if (!zqCredentials::fitsStoredField(typed))
        return TooLong;
    if (typed != confirm.trimmed())
        return Mismatch;
    return Ok;
}

QList<int> zqpasswordreset::questionIds() const
{
    QList<int> ids;
    for (const zquserpwdquestion &question : m_questions)
        ids << question.questionId;
    return ids;
}

zqpasswordreset::Result zqpasswordreset::checkAnswers(const QString &firstAnswer, const QString &secondAnswer)
{
    if (!hasQuestions())
        return NoQuestions;
    m_answersAccepted = zquserpwdtable().answersMatch({firstAnswer.trimmed(), secondAnswer.trimmed()});
    return m_answersAccepted ? Ok : WrongAnswers;
}

zqpasswordreset::Result zqpasswordreset::setNewPassword(const QString &password, const QString &confirm)
{
    if (!m_answersAccepted)
        return WrongAnswers;
    const Result rules = checkNewPassword(password, confirm);
    if (rules != Ok)
        return rules;
    zqusertable table;
    std::unique_ptr<zquser> admin = table.querySuperUser();
    if (!admin)
        return NoAdministrator;
    const QString typed = password.trimmed();
    if (zqCredentials::verifySecret(typed, admin->password))
        return SameAsCurrent;
    admin->password = zqCredentials::hashSecret(typed);
    admin->pwdLength = typed.size();
    // The remembered login of the old password ends with it.
    admin->lastLoginPwd.clear();
    admin->rememberPwd = false;
    return !admin->password.isEmpty() && table.updateUser(*admin) ? Ok : SaveFailed;
}
