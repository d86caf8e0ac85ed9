#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include <memory>
#include <vector>

class LangFile;
class LanguageManager;
class QWidget;

// Translates the windows bound to the language manager from their sections ([TForm1],
// [TAboutForm], [TTmpForm]: the window's class name) whenever the language changes. A text the
// new file does not name goes back to its built-in one, so no window keeps a word of the
// previous language or shows an empty caption.
class Translator : public QObject
{
    Q_OBJECT
public:
    explicit Translator(LanguageManager &languages, QObject *parent = nullptr);
    ~Translator() override;

    // Bound for good: translated by translateAll and at every change of language.
    void addWindow(QWidget *window);
    // Every bound window, and the built-in strings of boxes and dialogs, from the current file.
    void translateAll();
    // One window from a file; the number of keys that reached something.
    int translate(QWidget *window, const LangFile &file);
    int translate(QWidget *window);

    struct WindowState {
        QPointer<QWidget> window;
        QHash<QObject *, QHash<QByteArray, QVariant>> designed; // what was there before any file
        QSet<QPair<QObject *, QByteArray>> touched;             // set by the current pass
    };

private:
    WindowState &stateOf(QWidget *window);

    LanguageManager &m_languages;
    std::vector<std::unique_ptr<WindowState>> m_windows;
};
