<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon 扫描仪专业版</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>全局设置</translation>
    </message>
</context>
</TS>
