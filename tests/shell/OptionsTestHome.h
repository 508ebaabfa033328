#pragma once
// A test home for the options and the update check: the settings folder and
// the three library files exist (so nothing asks for them), and the proxy
// password lives in a fake keyring.

#include "FakeSecretStore.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

class OptionsTestHome : public TestHome {
public:
    explicit OptionsTestHome(bool keyringAvailable = true)
    {
        QDir().mkpath(DNA().PrgData);
        for (const char *name : {"Quendal8.qdkey", "Quendal8.HxPat", "hx_sym.Sym"}) {
            QFile file(DNA().PrgData + QLatin1String(name));
            file.open(QIODevice::WriteOnly);
        }
        keyring = InstallFakeKeyring(keyringAvailable);
    }

    std::shared_ptr<FakeKeyring> keyring;
};
