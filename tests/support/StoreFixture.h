/*
 * SetUp makes the store without loading it, so a test can first plant a file with writeDataFile,
 * or call loadFresh to load straight away.
 */
#pragma once
// A store over a fresh temporary data folder, and helpers to read what it wrote.

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        folder = m_root.path() + QStringLiteral("/kavlo");
        store = std::make_unique<ZRData>(folder);
    }

    QString dataFile() const { return folder + QStringLiteral("/appdatafile.json"); }

    void writeDataFile(const QByteArray &bytes) const
    {
        QDir().mkpath(folder);
        QFile file(dataFile());
        // A failure here returns from this helper only; the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readDataFile() const { return kavlo::test::fileBytes(dataFile()); }

    // Empty when the bytes are not valid JSON or the top level is no object.
    QJsonObject dataFileObject() const { return QJsonDocument::fromJson(readDataFile()).object(); }

    // A loaded, fresh data set.
    void loadFresh() { ASSERT_FALSE(store->getApplicationData().has_value()); }

    // Declared before the store, so the folder is removed only after the store is destroyed.
    QTemporaryDir m_root;
    QString folder;
    std::unique_ptr<ZRData> store;
};
