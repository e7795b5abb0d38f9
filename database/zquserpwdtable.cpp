#include "zquserpwdtable.h"

#include "databasewrap.h"
#include "zqcredentials.h"
#include "zqdbtransaction.h"

#include <QDebug>
#include <QSqlQuery>

namespace {

const int kRequiredAnswers = 2;

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

bool valid(const QList<zquserpwdquestion> &questions)
{
    for (const zquserpwdquestion &question : questions) {
        if (question.questionId < 0 || question.questionId >= zquserpwdtable::kQuestionCount
            || !zqCredentials::isHashedSecret(question.answer))
            return false;
    }
    return true;
}

bool insertAll(zqdatabase *db, const QList<zquserpwdquestion> &questions)
{
    for (const zquserpwdquestion &question : questions) {
        if (!db->exec(QStringLiteral("INSERT INTO TUserPwdSecurity(QuestionID, Answer)VALUES(?, ?)"),
                      {question.questionId, question.answer})) {
            qDebug() << "sql errno:" << db->lastError();
            return false;
        }
    }
    return true;
}

} // namespace

zquserpwdtable::zquserpwdtable(QObject *parent)
    : QObject(parent)
{
}

bool zquserpwdtable::deleteQuestions()
{
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) { ok = db && db->exec(QStringLiteral("DELETE FROM TUserPwdSecurity")); });
    return ok;
}

QList<zquserpwdquestion> zquserpwdtable::queryQuestions()
{
    base()->sendSql([this](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("SELECT QuestionID,Answer FROM TUserPwdSecurity ORDER BY ID")))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next())
            m_questions << zquserpwdquestion{query.value(0).toInt(), query.value(1).toString()};
    });
    return m_questions;
}

bool zquserpwdtable::saveQuestions(const QList<zquserpwdquestion> &questions)
{
    if (!valid(questions))
        return false;
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        ok = insertAll(db, questions);
        if (!ok)
            transaction.rollback();
        else
            ok = transaction.commit();
    });
    return ok;
}

bool zquserpwdtable::replaceQuestions(const QList<zquserpwdquestion> &questions)
{
    if (!valid(questions))
        return false;
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        ok = db->exec(QStringLiteral("DELETE FROM TUserPwdSecurity")) && insertAll(db, questions);
        if (!ok)
            transaction.rollback();
        else
            ok = transaction.commit();
    });
    return ok;
}

bool zquserpwdtable::answersMatch(const QStringList &answers)
{
    const QList<zquserpwdquestion> stored = zquserpwdtable().queryQuestions();
    if (stored.size() < kRequiredAnswers || answers.size() < kRequiredAnswers)
        return false;
    bool all = true;
    // Every answer is checked, so the time taken does not tell which one was wrong.
    for (int i = 0; i < kRequiredAnswers; ++i)
        all = zqCredentials::verifySecret(answers.at(i), stored.at(i).answer) && all;
    return all;
}

bool zquserpwdtable::checkTable(zqdatabase *db)
{
    if (!db || !db->exec(QStringLiteral("SELECT ID, Answer FROM TUserPwdSecurity")))
        return false;
    QList<QPair<qint64, QString>> legacy;
    while (db->getQuery().next()) {
        const QString answer = db->getQuery().value(1).toString();
        if (!zqCredentials::isHashedSecret(answer))
            legacy << qMakePair(db->getQuery().value(0).toLongLong(), answer);
    }
    bool ok = true;
    for (const auto &row : qAsConst(legacy)) {
        const QString hashed = zqCredentials::hashSecret(decodeDeviceText(row.second));
        // An answer that cannot be read back can never match; its row goes.
        ok = (hashed.isEmpty() ? db->exec(QStringLiteral("DELETE FROM TUserPwdSecurity WHERE ID = ?"), {row.first})
                               : db->exec(QStringLiteral("UPDATE TUserPwdSecurity SET Answer = ? WHERE ID = ?"),
                                          {hashed, row.first}))
            && ok;
    }
    return ok;
}
