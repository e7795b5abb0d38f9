#pragma once

#include <QStringList>

class zqdatabase;

// Inside a job: makes the tables of the connection's template that a file written before they joined the
// template lacks, with the template's rows of them. False when one could not be made.
bool zqCreateMissingTables(zqdatabase *db, const QString &connection, const QStringList &tables);
