#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

// The grid and editor texts that the plant translates in "traducaodevexpress.ini" beside the
// host program: language sections of "name=text" lines. Inactive until a file is loaded.
class TGridLocalizer {
public:
    // Loads the file; raises when it exists but cannot be read.
    void LoadFromFile(const QString& path);
    int LanguageIndex = 0;
    bool Active = false;
    // The translated text for a built-in text, or the text itself.
    QString Translate(const QString& name, const QString& builtIn) const;
    QStringList Languages() const { return languages_; }

private:
    QStringList languages_;
    QHash<QString, QHash<QString, QString>> texts_; // language → name → text
};

// The library's one data module: the database "Data_Base" that every query of the library
// names, the language dispatcher and the grid localizer.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    db::Database& Database1() { return *database1_; }

    // Active language: 1 Portuguese, 2 Spanish, 3 English.
    int ActiveLanguage() const { return activeLanguage_; }
    void SetActiveLanguage(int language) { activeLanguage_ = language; }
    static QStringList LanguageNames()
    {
        return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    }

    TGridLocalizer& cxLocalizer() { return localizer_; }

    void SetEmpresa(double codigoEmpresa);

    // The parameter list the database has until the host's hand-over replaces it.
    static QStringList DesignTimeParams();

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database& database);

    std::unique_ptr<db::Database> database1_;
    int activeLanguage_ = 1;
    TGridLocalizer localizer_;
};

extern TDataModule_Library* DataModule_Library;
