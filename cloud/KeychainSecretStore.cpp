/*
 * Reads and writes secrets as text in the system's keychain through QtKeychain, one job per call.
 * Both methods only start the job; the result arrives later through the callback, and is dropped
 * when guard_ goes before the job finishes.
 */
#include "cloud/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

namespace velkor::cloud {

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service))
{}

KeychainSecretStore::~KeychainSecretStore() = default;

void KeychainSecretStore::read(const std::string& key, ReadDone done)
{
    // Jobs delete themselves when they have finished; QtKeychain runs them one after another, in order.
    auto* job = new QKeychain::ReadPasswordJob(service_);
    // With no keychain available the job fails instead of falling back to plain-text storage.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(QString::fromStdString(key));
    QObject::connect(job, &QKeychain::Job::finished, &guard_, [done = std::move(done)](QKeychain::Job* finished) {
        auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        ReadResult result;
        switch (reader->error()) {
        case QKeychain::NoError:
            result.status = Status::Found;
            result.value = reader->textData().toStdString();
            break;
        // A missing entry is told apart from a keychain that failed, so a caller can treat
        // "nothing stored" differently from "cannot tell".
        case QKeychain::EntryNotFound:
            result.status = Status::NotFound;
            result.error = reader->errorString().toStdString();
            break;
        default:
            result.status = Status::Unavailable;
            result.error = reader->errorString().toStdString();
            break;
        }
        if (done)
            done(result);
    });
    job->start();
}

void KeychainSecretStore::write(const std::string& key, const std::string& value, WriteDone done)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(QString::fromStdString(key));
    job->setTextData(QString::fromStdString(value));
    QObject::connect(job, &QKeychain::Job::finished, &guard_, [done = std::move(done)](QKeychain::Job* finished) {
        // Unlike in a read, each kind of failure comes out as plain false here, told apart only by
        // the error text.
        if (done)
            done(finished->error() == QKeychain::NoError, finished->errorString().toStdString());
    });
    job->start();
}

} // namespace velkor::cloud
