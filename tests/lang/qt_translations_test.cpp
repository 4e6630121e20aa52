// Qt's own dialog texts in the session's language, following the dispatcher's switches.
#include "platform/lang/dispatcher.h"
#include "platform/lang/qt_translations.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The Save button of a standard button box, as Qt's dialogs show it.
QString saveButtonText()
{
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Save)->text().remove(u'&') + u'/'
         + box.button(QDialogButtonBox::Cancel)->text().remove(u'&');
}

TEST(QtTranslations, QtsDialogButtonsSpeakTheDispatchersLanguageAndEnglishAfter)
{
    const QString english = saveButtonText();
    ASSERT_EQ(english, QStringLiteral("Save/Cancel"));
    lang::Dispatcher dispatcher;
    dispatcher.setActiveLanguage(2);
    {
        lang::QtTranslations translations;
        translations.link(&dispatcher);
        EXPECT_EQ(translations.language(), 2);
        EXPECT_EQ(saveButtonText(), QStringLiteral("Guardar/Cancelar"));
        const struct {
            int language;
            const char* shown;
        } cases[] = {{1, "Salvar/Cancelar"}, {3, "Save/Cancel"}, {2, "Guardar/Cancelar"}};
        for (const auto& c : cases) {
            dispatcher.setActiveLanguage(c.language);
            EXPECT_EQ(saveButtonText(), QLatin1String(c.shown)) << c.language;
        }
        // A language Qt has no texts for leaves its English.
        EXPECT_FALSE(translations.setLanguage(9));
        EXPECT_EQ(saveButtonText(), english);
        EXPECT_TRUE(translations.setLanguage(1));
    }
    EXPECT_EQ(saveButtonText(), english);
}

} // namespace
