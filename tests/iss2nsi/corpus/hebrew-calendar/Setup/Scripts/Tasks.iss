Name: desktopicon; Description: {cm:CreateDesktopIcon}; GroupDescription: {cm:AdditionalIcons}; Flags: unchecked
Name: hebrewfontoriginal; Description: {cm:FontHebrewOriginal_msg}; GroupDescription: {cm:InstallFontHebrew_msg}; Flags: exclusive unchecked
Name: hebrewfontimproved; Description: {cm:FontHebrewImproved_msg}; GroupDescription: {cm:InstallFontHebrew_msg}; Flags: exclusive
