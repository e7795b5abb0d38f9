#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class zqdatabase;

// One security question with its answer in the stored (hashed) form.
struct zquserpwdquestion
{
    int questionId = 0;
    QString answer;
};

// Table TUserPwdSecurity on "base": the administrator's security questions. Blocking jobs.
class zquserpwdtable : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuestionCount = 10;

    explicit zquserpwdtable(QObject *parent = nullptr);

    bool deleteQuestions();
    // In the order they were stored; appended to what earlier calls returned.
    QList<zquserpwdquestion> queryQuestions();
    // Refused when an answer is not in the stored form or an id lies outside the catalogue.
    bool saveQuestions(const QList<zquserpwdquestion> &questions);
    // Deletes the stored questions and saves the new ones in one transaction: all or nothing.
    bool replaceQuestions(const QList<zquserpwdquestion> &questions);
    // Whether the typed answers, in order, match every stored answer; false with fewer than two stored.
    bool answersMatch(const QStringList &answers);

    // Start-up: answers of earlier versions move to the hashed form; false when that failed.
    static bool checkTable(zqdatabase *db);

private:
    QList<zquserpwdquestion> m_questions;
};
