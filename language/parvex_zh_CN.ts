<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WBParvex</name>
    <message>
        <source>Control Settings</source>
        <translation>控制设置</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Print Settings</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>Print Heads</source>
        <translation>喷头</translation>
    </message>
    <message>
        <source>Factory Config</source>
        <translation>出厂配置</translation>
    </message>
    <message>
        <source>Off line</source>
        <translation>脱机</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Printer Control</source>
        <translation>打印机控制</translation>
    </message>
    <message>
        <source>Failed to config plb file!</source>
        <translation>配置plb文件失败！</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>正在升级...</translation>
    </message>
    <message>
        <source>Success to upgrade board, please restart printer!</source>
        <translation>主板升级成功，请重启打印机！</translation>
    </message>
    <message>
        <source>Initializing DSP,please wait!</source>
        <translation>正在初始化DSP，请稍候！</translation>
    </message>
    <message>
        <source>Initializing Head board,please wait!</source>
        <translation>正在初始化喷头板，请稍候！</translation>
    </message>
    <message>
        <source>Ink supply is overtime!</source>
        <translation>供墨超时！</translation>
    </message>
    <message>
        <source>keep wet operation failed.</source>
        <translation>保湿操作失败。</translation>
    </message>
    <message>
        <source>Print heads have been kept wet.</source>
        <translation>喷头已保湿。</translation>
    </message>
    <message>
        <source>Print heads has left tray.</source>
        <translation>喷头已离开墨栈。</translation>
    </message>
    <message>
        <source>Please restart the software before use.</source>
        <translation>请重启软件后再使用。</translation>
    </message>
</context>
<context>
    <name>QQuickPrint</name>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>On line</source>
        <translation>联机</translation>
    </message>
    <message>
        <source>Off line</source>
        <translation>脱机</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>  Print</source>
        <translation>  打印</translation>
    </message>
    <message>
        <source>  Pause</source>
        <translation>  暂停</translation>
    </message>
    <message>
        <source>  Resume</source>
        <translation>  继续</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>正在打印...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Terminating...</source>
        <translation>正在终止...</translation>
    </message>
    <message>
        <source>Completing...</source>
        <translation>正在完成...</translation>
    </message>
    <message>
        <source>Calibrating...</source>
        <translation>正在校准...</translation>
    </message>
    <message>
        <source>Printing is paused.</source>
        <translation>打印已暂停。</translation>
    </message>
    <message>
        <source>Printing is Resumed.</source>
        <translation>打印已继续。</translation>
    </message>
</context>
<context>
    <name>QStatusMessage</name>
    <message>
        <source>the software started.</source>
        <translation>软件已启动。</translation>
    </message>
</context>
<context>
    <name>WBParvexClass</name>
    <message>
        <source>Quick Print</source>
        <translation>快速打印</translation>
    </message>
</context>
</TS>
