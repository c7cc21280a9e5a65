<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>WBParvex</name>
    <message>
        <source>Control Settings</source>
        <translation>控制設定</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校正</translation>
    </message>
    <message>
        <source>Print Settings</source>
        <translation>列印設定</translation>
    </message>
    <message>
        <source>Print Heads</source>
        <translation>噴頭</translation>
    </message>
    <message>
        <source>Factory Config</source>
        <translation>出廠配置</translation>
    </message>
    <message>
        <source>Off line</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在連線...</translation>
    </message>
    <message>
        <source>Printer Control</source>
        <translation>印表機控制</translation>
    </message>
    <message>
        <source>Failed to config plb file!</source>
        <translation>配置plb檔案失敗！</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>正在升級...</translation>
    </message>
    <message>
        <source>Success to upgrade board, please restart printer!</source>
        <translation>主機板升級成功，請重新啟動印表機！</translation>
    </message>
    <message>
        <source>Initializing DSP,please wait!</source>
        <translation>正在初始化DSP，請稍候！</translation>
    </message>
    <message>
        <source>Initializing Head board,please wait!</source>
        <translation>正在初始化噴頭板，請稍候！</translation>
    </message>
    <message>
        <source>Ink supply is overtime!</source>
        <translation>供墨逾時！</translation>
    </message>
    <message>
        <source>keep wet operation failed.</source>
        <translation>保濕操作失敗。</translation>
    </message>
    <message>
        <source>Print heads have been kept wet.</source>
        <translation>噴頭已保濕。</translation>
    </message>
    <message>
        <source>Print heads has left tray.</source>
        <translation>噴頭已離開墨棧。</translation>
    </message>
    <message>
        <source>Please restart the software before use.</source>
        <translation>請重新啟動軟體後再使用。</translation>
    </message>
</context>
<context>
    <name>QQuickPrint</name>
    <message>
        <source>Idle</source>
        <translation>閒置</translation>
    </message>
    <message>
        <source>On line</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Off line</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在連線...</translation>
    </message>
    <message>
        <source>  Print</source>
        <translation>  列印</translation>
    </message>
    <message>
        <source>  Pause</source>
        <translation>  暫停</translation>
    </message>
    <message>
        <source>  Resume</source>
        <translation>  繼續</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>正在列印...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暫停</translation>
    </message>
    <message>
        <source>Terminating...</source>
        <translation>正在終止...</translation>
    </message>
    <message>
        <source>Completing...</source>
        <translation>正在完成...</translation>
    </message>
    <message>
        <source>Calibrating...</source>
        <translation>正在校正...</translation>
    </message>
    <message>
        <source>Printing is paused.</source>
        <translation>列印已暫停。</translation>
    </message>
    <message>
        <source>Printing is Resumed.</source>
        <translation>列印已繼續。</translation>
    </message>
</context>
<context>
    <name>QStatusMessage</name>
    <message>
        <source>the software started.</source>
        <translation>軟體已啟動。</translation>
    </message>
</context>
<context>
    <name>WBParvexClass</name>
    <message>
        <source>Quick Print</source>
        <translation>快速列印</translation>
    </message>
</context>
</TS>
