object frmSetup: TfrmSetup
  Left = 380
  Top = 197
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Quillbrook New Release Info'
  ClientHeight = 302
  ClientWidth = 589
  Color = clWhite
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsStayOnTop
  Position = poScreenCenter
  OnCreate = FormCreate
  object imgBottomBar: TImage
    Left = 0
    Top = 268
    Width = 589
    Height = 34
    Align = alBottom
    Picture.Data = {'bottombar.bmp'}
    Stretch = True
  end
  object imgAppBlueLineAbout2: TImage
    Left = 118
    Top = 119
    Width = 459
    Height = 4
    Picture.Data = {'bluerule.bmp'}
    Stretch = True
  end
  object Label10: TLabel
    Left = 271
    Top = 138
    Width = 135
    Height = 13
    Cursor = crHandPoint
    AutoSize = False
    Caption = 'quillbrook.example'
    Font.Charset = ANSI_CHARSET
    Font.Color = clMaroon
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = [fsBold, fsUnderline]
    OnClick = Label10Click
  end
  object imgAppBigLogoAbout: TImage
    Left = 0
    Top = 21
    Width = 106
    Height = 223
    Picture.Data = {'biglogo.bmp'}
    Transparent = True
  end
  object Image2: TImage
    Left = 400
    Top = 0
    Width = 185
    Height = 46
    AccessibleName = 'Quillbrook'
    AutoSize = True
    Picture.Data = {'productlogo.bmp'}
    Transparent = True
  end
  object Label4: TLabel
    Left = 159
    Top = 139
    Width = 104
    Height = 13
    Caption = '        Please, visit '
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    WordWrap = True
  end
  object Label2: TLabel
    Left = 145
    Top = 63
    Width = 405
    Height = 26
    Caption = '      The version of Quillbrook you are trying to install  is out of date and has been replaced by a newer release.'
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    WordWrap = True
  end
  object Label3: TLabel
    Left = 121
    Top = 35
    Width = 66
    Height = 13
    Caption = 'Dear User, '
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    WordWrap = True
  end
  object Label6: TLabel
    Left = 149
    Top = 158
    Width = 401
    Height = 13
    Caption = '''Download Now'' button below to get the latest version of the program.'
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
  end
  object Label5: TLabel
    Left = 403
    Top = 139
    Width = 108
    Height = 18
    AutoSize = False
    Caption = ' or  press on the '
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    WordWrap = True
  end
  object Label11: TLabel
    Left = 3
    Top = 248
    Width = 118
    Height = 13
    Cursor = crHandPoint
    AutoSize = False
    Caption = 'quillbrook.example'
    Font.Charset = ANSI_CHARSET
    Font.Color = clMaroon
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = [fsUnderline]
    OnClick = Label10Click
  end
  object Label12: TLabel
    Left = 243
    Top = 235
    Width = 157
    Height = 13
    Caption = 'Last Version: v1.3.2 - 2012 June'
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = []
  end
  object btnExit: TButton
    Left = 502
    Top = 273
    Width = 75
    Height = 25
    Caption = 'Exit'
    Default = True
    TabOrder = 0
    OnClick = btnExitClick
  end
  object bbtnDownloadNow: TBitBtn
    Left = 254
    Top = 194
    Width = 158
    Height = 36
    AccessibleName = 'Download Now'
    Cursor = crHandPoint
    Hint = 'http://quillbrook.example/fileqb/Quillbrook_Setup_1.3.2.217.exe'
    ParentShowHint = False
    ShowHint = False
    TabOrder = 1
    OnClick = bbtnDownloadNowClick
    Glyph.Data = {'downloadnow.bmp'}
    Layout = blGlyphTop
    Margin = 0
  end
end
