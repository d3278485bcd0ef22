#pragma once

#include <QByteArray>
#include <QString>

namespace db {

// Passwords are never stored: a database keeps a random salt and a slow PBKDF2-HMAC-SHA256 digest.
struct PasswordDigest {
    QString salt; // hex
    QString hash; // hex
    int rounds = 0;
};

PasswordDigest digestPassword(const QString &password, int rounds = 120000);
bool verifyPassword(const QString &password, const PasswordDigest &digest);

// A quick keyed fingerprint kept in memory only, so that reopening a file that is already open with the
// same password need not pay for the slow digest again.
QByteArray quickFingerprint(const QString &password, const QString &salt);

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int rounds, int length);

} // namespace db
