#pragma once

#include "tests/frontpanel/windowfixture.h"
#include "tests/support/demounit.h"

// Starts f's window in front of the whole demo unit and logs in as Administrator, with no set-up
// pass or keep-alive between the menu's own requests from then on. Returns the settings menu, or
// null where a step failed.
inline QVantelSettingsPage *logInToTheDemo(WindowFixture &f)
{
    if (!f.start())
        return nullptr;
    installDemoUnit(*f.fake);
    f.pressLogin(2);
    if (!f.answerKeyboard(QStringLiteral("admin"))
        || !QTest::qWaitFor([&f] { return f.window->currentPage() == QVantel::MainPage; }, 5000))
        return nullptr;
    f.window->setTiming({10, 600000, 600000});
    return qobject_cast<QVantelSettingsPage *>(f.window->settingsPage());
}
