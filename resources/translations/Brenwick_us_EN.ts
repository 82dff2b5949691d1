<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>PCBLayerMappingPanel</name>
    <message>
        <source>隐藏全部文件</source>
        <translation>Hide all files</translation>
    </message>
    <message>
        <source>显示全部文件</source>
        <translation>Show all files</translation>
    </message>
    <message>
        <source>隐藏此文件</source>
        <translation>Hide this file</translation>
    </message>
    <message>
        <source>显示此文件</source>
        <translation>Show this file</translation>
    </message>
</context>
</TS>
