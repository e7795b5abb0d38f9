#pragma once

#include "zquserpwdtable.h"

#include <QList>
#include <QString>

// What the first-start registration and the administrator's password reset do with the security questions
// and the administrator password, without their dialogs. Texts are trimmed here.
class zqpasswordreset
{
public:
    enum Result {
        Ok,
        EmptyAnswer,     // an answer is empty or does not fit the stored field
        WrongAnswers,    // text 877
        NoQuestions,     // fewer than two questions are stored
        TooShort,        // text 1212
        TooLong,         // longer than the stored field
        Mismatch,        // text 2351
        SameAsCurrent,   // text 2773
        NoAdministrator,
        SaveFailed,
    };
    static constexpr int kMinPasswordLength = 8;
    static constexpr int kQuestionsPerList = 5;

    // Reads the stored questions.
    zqpasswordreset();

    // The text of a question of the catalogue (ids 0 to 4 for the first, 5 to 9 for the second question).
    static QString questionText(int questionId);
    // Registration: replaces the stored questions with the two given ones and their answers, all or nothing.
    static Result saveQuestions(int firstId, const QString &firstAnswer, int secondId, const QString &secondAnswer);
    // The rules a new local password must meet, after trimming.
    static Result checkNewPassword(const QString &password, const QString &confirm);

    bool hasQuestions() const { return m_questions.size() >= 2; }
    QList<int> questionIds() const;
    // Both answers must match; every check is counted as an attempt by the caller, not here.
    Result checkAnswers(const QString &firstAnswer, const QString &secondAnswer);
    // Only after the answers were accepted; the administrator's new password takes effect at once.
    Result setNewPassword(const QString &password, const QString &confirm);

private:
    QList<zquserpwdquestion> m_questions;
    bool m_answersAccepted = false;
};
