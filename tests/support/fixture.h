#pragma once

#include "platform/services.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

// Thrown by the test double of the immediate end, so a test sees the end
// instead of losing its process.
struct FinDemandee {};

// A fresh program state, a temporary program folder, a settable clock and
// scripted message boxes.
class CorvaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString cheminBase() const;
    void creerBase();
    // Runs SQL on the database file through a connection of its own.
    void sql(const QString& requete);
    // Every row of a query, columns joined by "|" (NULL shows as "<null>").
    QStringList lignes(const QString& requete);
    int compter(const QString& table);
    QByteArray contenuBase() const;

    QTemporaryDir dossier;
    QDateTime horloge{QDate(2004, 3, 5), QTime(14, 20)};
    std::vector<platform::DemandeMessage> messages;
    std::deque<platform::Reponse> reponses;  // answers for the next boxes
    QStringList appelsSysteme;               // tray icon, hook, end
};

// A text as an SQL literal.
QString echapper(const QString& texte);
