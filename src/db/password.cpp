/*
 * Derives and checks password digests with PBKDF2 over HMAC-SHA256, storing salt and hash as hex
 * next to the round count. It also offers a one-pass HMAC fingerprint.
 */
#include "password.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace db {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int rounds, int length)
{
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // Each block is the HMAC of the salt and the big-endian block number, XOR-folded over the
    // rounds. Blocks are 32 bytes, so length 32 takes one block and length 40 takes two, cut back
    // to 40. A length of zero or less returns empty.
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        // With one round or fewer, t stays the first HMAC alone.
        for (int i = 1; i < rounds; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        out += t;
    }
    return out.left(length);
}

PasswordDigest digestPassword(const QString &password, int rounds)
{
    QByteArray salt(16, '\0');
    for (char &c : salt)
        c = char(QRandomGenerator::system()->generate() & 0xff);
    PasswordDigest digest;
    digest.salt = QString::fromLatin1(salt.toHex());
    digest.rounds = rounds;
    digest.hash = QString::fromLatin1(pbkdf2Sha256(password.toUtf8(), salt, rounds, 32).toHex());
    return digest;
}

bool verifyPassword(const QString &password, const PasswordDigest &digest)
{
    // A default digest has rounds 0, so it rejects every password.
    if (digest.rounds <= 0)
        return false;
    const QByteArray expected = QByteArray::fromHex(digest.hash.toLatin1());
    const QByteArray actual =
        pbkdf2Sha256(password.toUtf8(), QByteArray::fromHex(digest.salt.toLatin1()), digest.rounds, 32);
    // Compare without an early exit.
    if (expected.size() != actual.size())
        return false;
    // OR-ing every byte's XOR keeps the loop the same length wherever the first difference lies.
    char diff = 0;
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff = char(diff | (expected[i] ^ actual[i]));
    return diff == 0;
}

QByteArray quickFingerprint(const QString &password, const QString &salt)
{
    // Unlike verifyPassword, this uses the salt text itself as the HMAC key instead of
    // hex-decoding it.
    return QMessageAuthenticationCode::hash(password.toUtf8(), salt.toLatin1(), QCryptographicHash::Sha256);
}

} // namespace db
