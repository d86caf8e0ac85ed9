// [Code] in small scripts: the event functions and the functions Check: and {code:} name become
// NSIS functions called where the installer reaches those points, what has no counterpart stays
// as a comment with a report line, and the result compiles with the real makensis.
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "IssFixtures.h"
#include "support/TestFiles.h"

// The single data-driven test converts each row's script, checks the lines and report notes it
// names, and then compiles the result with makensis when that is found.
class TstIss2nsiCode : public QObject
{
    Q_OBJECT
private slots:
    void code_data();
    void code();
};

// `iss` is the whole Inno Setup script for the row.
void TstIss2nsiCode::code_data()
{
    QTest::addColumn<QString>("iss");
    // Lines the script must hold (trimmed); "not: " in front: the line must be absent.
    QTest::addColumn<QStringList>("lines");
    // Text some report line must hold; "not: " in front: no report line may hold it.
    QTest::addColumn<QStringList>("notes");

    // Every row starts from the same [Setup] head, which names the output file makensis writes.
    const QString h = QString::fromLatin1(setupHead);

    // The converted function answers in a variable, and .onInit aborts when it is 0. `not: [Code]`
    // requires that no report line mentions [Code], that is, the whole section is converted
    // without a note.
    QTest::newRow("InitializeSetup answering False ends the installer")
        << h
               + "[Code]\nfunction InitializeSetup(): Boolean;\nbegin\n  Result := True;\n"
                 "  if not RegKeyExists(HKLM, 'Software\\Demo\\Licence') then\n"
                 "    Result := MsgBox('No licence found. Install anyway?', mbConfirmation, MB_YESNO) = IDYES;\nend;\n"
        << QStringList{"Function .onInit", "Call Pas_InitializeSetup", "${If} $pasl_InitializeSetup_Result = 0",
                       "Abort", "EnumRegKey $pasl_InitializeSetup_0t1 HKLM \"Software\\Demo\\Licence\" 0",
                       "MessageBox MB_YESNO|MB_ICONQUESTION \"No licence found. Install anyway?\" IDYES +3",
                       "Function Pas_InitializeSetup", "Var pasl_InitializeSetup_Result"}
        << QStringList{"not: [Code]"};
    // The Caption assignment has no counterpart, so it is kept as a comment line and the notes
    // must explain why.
    QTest::newRow("InitializeWizard runs when the wizard's window is made")
        << h
               + "[Code]\nprocedure InitializeWizard;\nbegin\n"
                 "  if not IsAdminInstallMode then\n    WizardForm.DirEdit.Text := ExpandConstant('{localappdata}\\Demo');\n"
                 "  WizardForm.Caption := 'Demo';\nend;\n"
        << QStringList{"!define MUI_CUSTOMFUNCTION_GUIINIT PasGuiInit", "Function PasGuiInit",
                       "Call Pas_InitializeWizard", "${IfNot} 1 = 1", "StrCpy $INSTDIR \"$LOCALAPPDATA\\Demo\"",
                       "; WizardForm.Caption := 'Demo';"}
        << QStringList{"[Code] InitializeWizard: \"WizardForm.Caption := 'Demo';\": an assignment to something other "
                       "than a variable; kept as a comment"};
    // The function is called only at the steps it compares with. The value of a step it never
    // tests must not be set before a call.
    QTest::newRow("CurStepChanged at the steps it tests")
        << h
               + "[Code]\nprocedure CurStepChanged(CurStep: TSetupStep);\nbegin\n"
                 "  if CurStep = ssPostInstall then\n"
                 "    SaveStringToFile(ExpandConstant('{app}\\installed.txt'), 'yes', False)\n"
                 "  else if CurStep = ssDone then\n    Log('done');\nend;\n"
        << QStringList{"StrCpy $pasl_CurStepChanged_CurStep 2", "StrCpy $pasl_CurStepChanged_CurStep 3",
                       "Function .onInstSuccess", "not: StrCpy $pasl_CurStepChanged_CurStep 1",
                       "FileOpen $pasl_CurStepChanged_0t1 \"$INSTDIR\\installed.txt\" w",
                       "FileWrite $pasl_CurStepChanged_0t1 \"yes\""}
        << QStringList{"not: [Code]"};
    // A helper called from the uninstall event gets the un. prefix too, and the row forbids an
    // installer copy of it.
    QTest::newRow("CurUninstallStepChanged runs in the uninstaller")
        << h
               + "[Code]\nprocedure CleanUp(Dir: String);\nbegin\n  DelTree(Dir, True, True, True);\nend;\n\n"
                 "procedure CurUninstallStepChanged(CurUninstallStep: TUninstallStep);\nbegin\n"
                 "  if CurUninstallStep = usPostUninstall then\n    CleanUp(ExpandConstant('{localappdata}\\Demo'));\n"
                 "end;\n"
        << QStringList{"Function un.Pas_CurUninstallStepChanged", "Function un.Pas_CleanUp", "Call un.Pas_CleanUp",
                       "RMDir /r \"$pasl_CleanUp_Dir\"", "StrCpy $pasl_CurUninstallStepChanged_CurUninstallStep 2",
                       "Call un.Pas_CurUninstallStepChanged", "not: Function Pas_CleanUp"}
        << QStringList{"not: [Code]"};
    // The page the case statement tests gets a leave function, which passes that page's value and
    // checks the Result.
    QTest::newRow("NextButtonClick on a page becomes its leave function")
        << h
               + "[Code]\nfunction NextButtonClick(CurPageID: Integer): Boolean;\nbegin\n  Result := True;\n"
                 "  case CurPageID of\n    wpSelectDir:\n      if Pos(' ', WizardDirValue) > 0 then begin\n"
                 "        MsgBox('The folder may not hold a space.', mbError, MB_OK);\n        Result := False;\n"
                 "      end;\n  end;\nend;\n"
        << QStringList{"!define MUI_PAGE_CUSTOMFUNCTION_LEAVE PasPageLeave1", "Function PasPageLeave1",
                       "StrCpy $pasl_NextButtonClick_CurPageID 6", "${If} $pasl_NextButtonClick_Result = 0",
                       "${If} $pasl_NextButtonClick_CurPageID = 6",
                       "MessageBox MB_OK|MB_ICONEXCLAMATION \"The folder may not hold a space.\""}
        << QStringList{"not: [Code]"};
    // The pre function checks the Result for 1, the answer that skips the page.
    QTest::newRow("ShouldSkipPage becomes the page's pre function")
        << h
               + "[Code]\nfunction ShouldSkipPage(PageID: Integer): Boolean;\nbegin\n"
                 "  Result := (PageID = wpSelectDir) and RegValueExists(HKCU, 'Software\\Demo', 'Dir');\nend;\n"
        << QStringList{"!define MUI_PAGE_CUSTOMFUNCTION_PRE PasPagePre1", "Function PasPagePre1",
                       "StrCpy $pasl_ShouldSkipPage_PageID 6", "${If} $pasl_ShouldSkipPage_Result = 1",
                       "ReadRegStr $pasl_ShouldSkipPage_0t1 HKCU \"Software\\Demo\" \"Dir\""}
        << QStringList{"not: [Code]"};
    // Both Check: names, `not IsUpgrade` and `ISUPGRADE`, reach the function, whatever their case.
    // The task's check hides and unselects the task. `not` becomes an IntOp with `!`.
    QTest::newRow("a Check: function, its name in any case")
        << h
               + "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Check: not IsUpgrade\n"
                 "[Tasks]\nName: extras; Description: \"Extras\"; Check: ISUPGRADE\n"
                 "[Code]\nfunction IsUpgrade: Boolean;\nvar\n  Previous: String;\nbegin\n"
                 "  RESULT := RegQueryStringValue(HKLM, 'Software\\Demo', 'Version', Previous) and (Previous <> '');\n"
                 "end;\n"
        << QStringList{"Call Pas_IsUpgrade", "${IfNot} $pas_check_0t1 <> 0", "IntOp $R0 $R0 !",
                       "ReadRegStr $pasl_IsUpgrade_Previous HKLM \"Software\\Demo\" \"Version\"",
                       "${AndIf} \"$pasl_IsUpgrade_Previous\" S!= \"\"", "SectionSetText ${TASK_extras} \"\"",
                       "!insertmacro UnselectSection ${TASK_extras}", "File \"a.txt\""}
        << QStringList{"not: Pascal script", "not: [Code]"};
    // The {code:} value is computed once, stored in the uninstall key and read back from there.
    // The row checks both the write and the read.
    QTest::newRow("{code:} is a variable the function sets")
        << h
               + "[Files]\nSource: \"a.txt\"; DestDir: \"{code:DataDir|sub}\"\n[Code]\n"
                 "function DataDir(Param: String): String;\nbegin\n"
                 "  Result := AddBackslash(GetEnv('DEMO_DATA')) + Param;\n  if Length(Result) < 5 then\n"
                 "    Result := ExpandConstant('{app}\\') + Param;\nend;\n"
        << QStringList{"StrCpy $pasl_DataDir_Param \"sub\"", "Call Pas_DataDir", "StrCpy $pas_value1 $pasl_DataDir_Result",
                       "SetOutPath \"$pas_value1\"", "ReadEnvStr $pasl_DataDir_0t1 \"DEMO_DATA\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Code value1\" \"$pas_value1\"",
                       "ReadRegStr $pas_value1 ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Code value1\""}
        << QStringList{"not: {code:", "not: [Code]"};
    // Text comparison by order has no counterpart, so that if statement stays a comment and the
    // notes say why.
    QTest::newRow("loops, if and else, local variables")
        << h
               + "[Code]\nfunction Digits(Text: String): Integer;\nvar\n  I, N: Integer;\n  C: String;\nbegin\n"
                 "  N := 0;\n  for I := 1 to Length(Text) do begin\n    C := Copy(Text, I, 1);\n"
                 "    if (C >= '0') then\n      N := N + 1\n    else\n      Continue;\n  end;\n"
                 "  while N > 9 do\n    N := N div 10;\n  repeat\n    N := N - 1;\n  until N <= 0;\n"
                 "  Result := N;\nend;\n\nfunction InitializeSetup: Boolean;\nbegin\n"
                 "  Result := Digits(ExpandConstant('{computername}')) = 0;\nend;\n"
        << QStringList{"${ForEach} $pasl_Digits_I 1 $pasl_Digits_0t1 + 1", "IntOp $pasl_Digits_0t2 $pasl_Digits_I - 1",
                       "StrCpy $pasl_Digits_0t3 \"$pasl_Digits_Text\" 1 $pasl_Digits_0t2",
                       "${DoWhile} $pasl_Digits_N > 9", "IntOp $pasl_Digits_N $pasl_Digits_N / 10",
                       "${LoopUntil} $pasl_Digits_N <= 0", "StrCpy $pasl_Digits_N 0", "StrCpy $pasl_Digits_C \"\"",
                       "; if (C >= '0') then"}
        << QStringList{"[Code] Digits: \"if (C >= '0') then N := N + 1 else Continue;\": text compared by its order"};
    // Multiplication and division bind first. 2 * 3 goes to t1, 7 + t1 to t2, 4 div 2 to t3, and
    // t2 - t3 to Result. The doubled quote and #13#10 become an apostrophe and `$\r$\n`.
    QTest::newRow("Pascal's precedence, quotes and character codes")
        << h
               + "[Code]\nfunction Answer: Integer;\nbegin\n  Result := 7 + 2 * 3 - 4 div 2;\nend;\n\n"
                 "function InitializeSetup: Boolean;\nbegin\n"
                 "  Result := not (Answer = 11) or IsAdmin and (Answer > 0);\n"
                 "  MsgBox('It''s'#13#10'done', mbInformation, MB_OK);\nend;\n"
        << QStringList{"IntOp $pasl_Answer_0t1 2 * 3", "IntOp $pasl_Answer_0t2 7 + $pasl_Answer_0t1",
                       "IntOp $pasl_Answer_0t3 4 / 2", "IntOp $pasl_Answer_Result $pasl_Answer_0t2 - $pasl_Answer_0t3",
                       // not binds to its operand, and before or: the right side runs only when the left is false
                       "StrCpy $pasl_InitializeSetup_0t4 1", "${If} $pasl_InitializeSetup_0t1 = 11",
                       "${If} $IsAdminLoggedOn == \"Admin\"",
                       "MessageBox MB_OK|MB_ICONINFORMATION \"It's$\\r$\\ndone\""}
        << QStringList{"not: [Code]"};
    // ParamCount and ParamStr are served by a helper function and a shared index variable. Exit
    // becomes Return.
    QTest::newRow("the command line's parameters")
        << h
               + "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Check: not HasParam('/UPDATE')\n[Code]\n"
                 "function HasParam(const Value: String): Boolean;\nvar\n  I: Integer;\nbegin\n"
                 "  for I := 1 to ParamCount do\n    if CompareText(ParamStr(I), Value) = 0 then begin\n"
                 "      Result := True;\n      Exit;\n    end;\nend;\n"
        << QStringList{"Function Pas_0CmdLine", "StrCpy $pas_argi -1", "StrCpy $pas_argi $pasl_HasParam_I",
                       "${If} \"$pasl_HasParam_0t2\" == \"$pasl_HasParam_Value\"", "Return",
                       "StrCpy $pasl_HasParam_Value \"/UPDATE\""}
        << QStringList{"not: Pascal script", "not: [Code]"};
    // The function is left as comment lines and its Check: is dropped, so the file entry is always
    // installed. Both facts appear in the notes.
    QTest::newRow("a function beyond translation stays a comment, its Check: as before")
        << h
               + "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Check: HasOldConfig\n[Code]\n"
                 "function HasOldConfig: Boolean;\nvar\n  Lines: TStringList;\nbegin\n"
                 "  Lines := TStringList.Create;\n  Result := Lines.Count > 0;\nend;\n"
        << QStringList{"; function HasOldConfig: Boolean;", ";   Lines := TStringList.Create;", "File \"a.txt\"",
                       "not: Function Pas_HasOldConfig"}
        << QStringList{"Check: HasOldConfig is Pascal script; the entry is always carried out",
                       "[Code] HasOldConfig is not converted: none of its statements has an NSIS counterpart"};
    // Quotes, line breaks, dollars, backquotes and a define are mixed into message strings. The
    // forbidden lines are the ones that would appear if that text left its quotes. A comment
    // ending in a backslash must not join the next line. The makensis run also checks that no file
    // named by the touch command appears.
    QTest::newRow("text of the script cannot add NSIS lines")
        << "#define Vendor \"Ac$me\"\n" + h
               + "[Code]\nprocedure InitializeWizard;\nbegin\n"
                 "  MsgBox('a\"b' + #10 + '!system \"touch pwned\"' + #13#10 + '$c `d` ${e} {#Vendor}', mbInformation, "
                 "MB_OK);\n  MsgBox('q''' + #10 + '!error x\"`', mbInformation, MB_OK);\nend;\n"
                 "// a comment that ends with a backslash \\\n  bad line ' \"\n"
        << QStringList{"MessageBox MB_OK|MB_ICONINFORMATION 'a\"b$\\n!system \"touch pwned\"$\\r$\\n$$c `d` "
                       "${ISS_DOLLAR}{e} ${Vendor}'",
                       "MessageBox MB_OK|MB_ICONINFORMATION \"q'$\\n!error x$\\\"`\"", "not: !system \"touch pwned\"",
                       "not: !error x\"`"}
        << QStringList{};
    // Each text holds quotes of every kind, "$", "${", a line break and ";": written as text in
    // the registry, the message box, the program's command line and the comparisons (LogicLib too).
    QTest::newRow("quotes, dollars, line breaks and semicolons of string literals stay text")
        << h
               + "[Code]\nfunction InitializeSetup(): Boolean;\nvar\n  Code: Integer;\n  Answer: String;\nbegin\n"
                 "  Result := True;\n"
                 "  RegWriteStringValue(HKCU, 'Software\\My ROOT \"q\"', 'Say ''hi''; `now`', 'a \"b\" ''c'' `d` $e ${f}'"
                 " + #13#10 + 'g; h');\n"
                 "  if RegQueryStringValue(HKCU, 'Software\\My ROOT \"q\"', 'Say ''hi''; `now`', Answer)\n"
                 "     and (Answer = 'a \"b\" ''c'' `d` $e ${f}' + #13#10 + 'g; h') then\n"
                 "    MsgBox('Same: \"1\" `3` $pasl_fake ${5};' + #13#10 + 'six', mbInformation, MB_OK)\n"
                 "  else if CompareText(Answer, 'it''s; `$x`') = 0 then\n"
                 "    MsgBox('it''s `$x`' + #13#10 + '!error \"no\"', mbError, MB_OK);\n"
                 "  Exec(ExpandConstant('{app}\\tool.exe'), '/say \"x y\" ''z'' $v ${u}; t', '', SW_SHOW, "
                 "ewWaitUntilTerminated, Code);\nend;\n"
        << QStringList{"WriteRegStr HKCU 'Software\\My ROOT \"q\"' \"Say 'hi'; `now`\" "
                       "\"a $\\\"b$\\\" 'c' `d` $$e ${ISS_DOLLAR}{f}$\\r$\\ng; h\"",
                       "ReadRegStr $pasl_InitializeSetup_Answer HKCU 'Software\\My ROOT \"q\"' \"Say 'hi'; `now`\"",
                       "${AndIf} \"$pasl_InitializeSetup_Answer\" S== "
                       "\"a $\\\"b$\\\" 'c' $\\`d$\\` $$e ${ISS_DOLLAR}{f}$\\r$\\ng; h\"",
                       "MessageBox MB_OK|MB_ICONINFORMATION 'Same: \"1\" `3` $$pasl_fake ${ISS_DOLLAR}{5};$\\r$\\nsix'",
                       "${If} \"$pasl_InitializeSetup_Answer\" == \"it's; $\\`$$x$\\`\"",
                       "MessageBox MB_OK|MB_ICONEXCLAMATION \"it's `$$x`$\\r$\\n!error $\\\"no$\\\"\"",
                       "ExecWait `\"$INSTDIR\\tool.exe\" /say \"x y\" 'z' $$v ${ISS_DOLLAR}{u}; t` "
                       "$pasl_InitializeSetup_Code",
                       "not: Var pasl_fake", "not: !error \"no\""}
        << QStringList{"not: [Code]"};
    // Each closing event gets its own GUI-end function, the uninstaller's with the un. prefix.
    QTest::newRow("DeinitializeSetup and DeinitializeUninstall when the wizard closes")
        << h
               + "[Code]\nprocedure DeinitializeSetup;\nbegin\n  DelTree(ExpandConstant('{tmp}\\demo'), True, True, True);\nend;\n\n"
                 "procedure DeinitializeUninstall();\nbegin\n"
                 "  RegDeleteKeyIfEmpty(HKCU, 'Software\\Demo');\nend;\n"
        << QStringList{"Function .onGUIEnd", "Call Pas_DeinitializeSetup", "RMDir /r \"$PLUGINSDIR\\demo\"",
                       "Function un.onGUIEnd", "Call un.Pas_DeinitializeUninstall",
                       "DeleteRegKey /ifempty HKCU \"Software\\Demo\""}
        << QStringList{"not: [Code]"};
    // "C:\\setup.exe" has the folder "C:\\": the character before the last '\\' decides.
    QTest::newRow("ExtractFileDir keeps the root's backslash")
        << h + "[Code]\nfunction InitializeSetup(): Boolean;\nbegin\n"
               "  Result := ExtractFileDir(ExpandConstant('{src}')) <> '';\nend;\n"
        << QStringList{"IntOp $pasl_InitializeSetup_0t2 $pasl_InitializeSetup_0t1 - 1",
                       "StrCpy $pasl_InitializeSetup_0t2 \"$EXEDIR\" 1 $pasl_InitializeSetup_0t2",
                       "${If} $pasl_InitializeSetup_0t2 != \":\"",
                       "not: IntOp $pasl_InitializeSetup_0t2 $pasl_InitializeSetup_0t2 - 1"}
        << QStringList{"not: [Code]"};
    // Only the one page the function tests gets a show function, so no second one may exist.
    QTest::newRow("CurPageChanged becomes the show function of the pages it tests")
        << h
               + "[Code]\nprocedure CurPageChanged(CurPageID: Integer);\nbegin\n"
                 "  if CurPageID = wpSelectDir then\n    WizardForm.DirEdit.Text := ExpandConstant('{localappdata}\\Demo');\n"
                 "end;\n"
        << QStringList{"!define MUI_PAGE_CUSTOMFUNCTION_SHOW PasPageShow1", "Function PasPageShow1",
                       "StrCpy $pasl_CurPageChanged_CurPageID 6", "Call Pas_CurPageChanged",
                       "StrCpy $INSTDIR \"$LOCALAPPDATA\\Demo\"", "not: !define MUI_PAGE_CUSTOMFUNCTION_SHOW PasPageShow2"}
        << QStringList{"not: [Code]"};
}

// The row's script goes through a real file, so wildcard and file lookups see the folder of the
// temporary directory.
void TstIss2nsiCode::code()
{
    QFETCH(QString, iss);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notes);

    QTemporaryDir dir;
    // The rows name a.txt in [Files], so it must exist beside the script.
    writeFile(dir.filePath(QStringLiteral("a.txt")), QByteArray("x"));
    ConversionOptions options;
    options.issPath = dir.filePath(QStringLiteral("demo.iss"));
    options.outputPath = defaultOutputPath(options.issPath);
    writeFile(options.issPath, iss.toUtf8());
    const ConversionResult r = convertInnoFile(options);
    QVERIFY2(r.converted, qPrintable(r.failure));
    // The notes and the script are appended to every failure message, so a failing row shows the
    // whole result.
    const QString context = QStringLiteral("\n--- notes:\n") + r.notes.join(QLatin1Char('\n'))
                            + QStringLiteral("\n--- script:\n") + QString::fromUtf8(r.script);

    // Lines are compared whole after trimming, so an expected line must match a script line
    // exactly, not just be part of it.
    const QStringList script = trimmedLines(r.script);
    for (const QString &expected : lines) {
        // `"not: "` is 5 characters, so `mid(5)` is the line itself.
        if (expected.startsWith(QLatin1String("not: ")))
            QVERIFY2(!script.contains(expected.mid(5)), qPrintable("unexpected line: " + expected.mid(5) + context));
        else
            QVERIFY2(script.contains(expected), qPrintable("missing line: " + expected + context));
    }
    // Notes are matched as substrings of any report line.
    for (const QString &note : notes) {
        const bool absent = note.startsWith(QLatin1String("not: "));
        const QString text = absent ? note.mid(5) : note;
        const bool found =
            std::any_of(r.notes.cbegin(), r.notes.cend(), [&](const QString &n) { return n.contains(text); });
        // A required note needs found true. A `not:` note has absent true and so needs found
        // false.
        QVERIFY2(found != absent, qPrintable((absent ? "unexpected note: " : "no note with: ") + text + context));
    }

    // Without makensis, the checks above still count and only the compile is skipped.
    const QString makensisPath = QStandardPaths::findExecutable(QStringLiteral("makensis"));
    if (makensisPath.isEmpty())
        QSKIP("makensis is not installed");
    QString error;
    QVERIFY2(writeWholeFile(options.outputPath, r.script, &error), qPrintable(error));
    const QString nsiDir = QFileInfo(options.outputPath).absolutePath();
    // The output folder the script names must exist before makensis writes the installer. An empty
    // one means the script's own folder.
    QVERIFY(QDir(nsiDir).mkpath(r.outputFolder.isEmpty() ? QStringLiteral(".") : r.outputFolder));
    QProcess makensis;
    makensis.setWorkingDirectory(nsiDir);
    makensis.setProcessChannelMode(QProcess::MergedChannels);
    // The script name is relative to the working directory set above. `-V2` limits the log to
    // warnings and errors, which the checks below search.
    makensis.start(makensisPath, {QStringLiteral("-V2"), QFileInfo(options.outputPath).fileName()});
    // The wait allows up to 120000 ms, two minutes.
    QVERIFY(makensis.waitForFinished(120000));
    const QString log = QString::fromLocal8Bit(makensis.readAll());
    QVERIFY2(makensis.exitStatus() == QProcess::NormalExit && makensis.exitCode() == 0, qPrintable(log + context));
    // A compile that only warns fails the row too.
    QVERIFY2(!log.contains(QLatin1String("warning"), Qt::CaseInsensitive), qPrintable(log + context));
    // A file named pwned beside the script would mean text of a row ran as a command during the
    // compile.
    QVERIFY2(!QFileInfo::exists(QDir(nsiDir).filePath(QStringLiteral("pwned"))), "a command of the script ran");
}

// The test uses no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstIss2nsiCode)
#include "tst_iss2nsi_code.moc"
