<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BatchReport</name>
    <message>
        <source>the file does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>the file cannot be read as a picture</source>
        <translation>无法将该文件作为图片读取</translation>
    </message>
    <message>
        <source>its result could not be written: %1</source>
        <translation>无法写入其结果：%1</translation>
    </message>
    <message>
        <source>it could not be added to the document</source>
        <translation>无法将其添加到文档</translation>
    </message>
    <message>
        <source>it could not be copied: %1</source>
        <translation>无法复制：%1</translation>
    </message>
    <message>
        <source>its result could not replace it: %1</source>
        <translation>其结果无法替换原文件：%1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>图片已损坏或不完整</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed:</source>
        <translation>%2 页中有 %1 页无法处理：</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>另有 %1 项</translation>
    </message>
    <message>
        <source>the picture is too large: %1 pixels</source>
        <translation>图片太大：%1 像素</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text on this system</source>
        <translation>文件名在此系统上不是有效的文本</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>无法打开文件</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 已保存。</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</source>
        <translation>图片（%1 像素）以过大的块存储，无法读取：%2 像素</translation>
    </message>
    <message>
        <source>this TIFF&apos;s layout cannot be read: %1</source>
        <translation>无法读取此 TIFF 的布局：%1</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</source>
        <translation>这是一个 %1 页的 TIFF，保持原样：此操作只处理单页图片</translation>
    </message>
    <message>
        <source>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</source>
        <translation>其页面链在第 %1 页之后中断，后面的页面无法读取，保持原样：此操作只处理单页图片</translation>
    </message>
    <message>
        <source>its pages after page %1 cannot be read: the chain of its pages breaks off there</source>
        <translation>第 %1 页之后的页面无法读取：其页面链在此中断</translation>
    </message>
    <message>
        <source>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</source>
        <translation>这是一个 2 页的 TIFF：第 2 页被略去，因为只转换文件的第一页</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</source>
        <translation>这是一个 %1 页的 TIFF：第 2 至 %1 页被略去，因为只转换文件的第一页</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1，第 %2 页</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) does not fit in the memory there is</source>
        <translation>图片（%1 像素）超出现有内存的容量</translation>
    </message>
    <message>
        <source>it could not be processed: %1</source>
        <translation>无法处理：%1</translation>
    </message>
    <message>
        <source>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</source>
        <translation>导出已停止：%1 已保存，只含停止前写入的页面（%2 / %3）。</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</source>
        <translation>%2 页中有 %1 页无法处理，页面链断开处之后的页面也无法处理：</translation>
    </message>
    <message>
        <source>The pages past a break in a chain of pages could not be read:</source>
        <translation>页面链断开处之后的页面无法读取：</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written without part of what their files held:</source>
        <translation>%2 页中有 %1 页写入时未保留其文件所含的部分内容：</translation>
    </message>
    <message>
        <source>text recognition could not read it</source>
        <translation>文字识别无法读取该图片</translation>
    </message>
    <message>
        <source>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</source>
        <translation>文字识别无法读取边长超过 %1 像素的图片：此图片为 %2 像素</translation>
    </message>
    <message>
        <source>the picture is %1, which is not supported</source>
        <translation>图片为%1，不受支持</translation>
    </message>
</context>
<context>
    <name>IAutoPreviewFrame</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>重新扫描</translation>
    </message>
</context>
<context>
    <name>IBackupFrame</name>
    <message>
        <source>File backup</source>
        <translation>文件备份</translation>
    </message>
    <message>
        <source>Do I need to back up the original image before editing?</source>
        <translation>编辑前是否需要备份原图？</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>不备份</translation>
    </message>
    <message>
        <source>Default selection, don&apos;t ask next time</source>
        <translation>默认此选择，下次不再询问</translation>
    </message>
    <message>
        <source>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</source>
        <translation>备份设置：全局设置 &gt; 常规 &gt; 图片编辑设置</translation>
    </message>
</context>
<context>
    <name>IBarcodeFrame</name>
    <message>
        <source>Barcode recognition results</source>
        <translation>条码识别结果</translation>
    </message>
    <message>
        <source>No barcode</source>
        <translation>无条码</translation>
    </message>
    <message>
        <source>The barcode content has been saved to exce</source>
        <translation>条码内容已保存到表格文件</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>打开目录</translation>
    </message>
</context>
<context>
    <name>IBatchFrame</name>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>The watermark content cannot be empty.</source>
        <translation>水印内容不能为空。</translation>
    </message>
    <message>
        <source>File *.pdf</source>
        <translation>文件 *.pdf</translation>
    </message>
    <message>
        <source>File *.tif</source>
        <translation>文件 *.tif</translation>
    </message>
    <message>
        <source>The storage location is not allowed to be the same as the current file!</source>
        <translation>存储位置不能与当前文件相同！</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>文件处理完成</translation>
    </message>
    <message>
        <source>File *.%1</source>
        <translation>文件 *.%1</translation>
    </message>
</context>
<context>
    <name>IBoardToolBar</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>Flash pen</source>
        <translation>荧光笔</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>图形</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>粗细</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
</context>
<context>
    <name>ICameraControlsDialog</name>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>对焦</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>水平转动</translation>
    </message>
    <message>
        <source>Tilt</source>
        <translation>俯仰</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>光圈</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色调</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>锐度</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽玛</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>白平衡</translation>
    </message>
    <message>
        <source>Backlight compensation</source>
        <translation>背光补偿</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Power line frequency</source>
        <translation>电源频率</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>50 Hz</source>
        <translation>50 Hz</translation>
    </message>
    <message>
        <source>60 Hz</source>
        <translation>60 Hz</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Camera controls</source>
        <translation>摄像头控制</translation>
    </message>
    <message>
        <source>This camera offers no controls.</source>
        <translation>此摄像头没有可调整的参数。</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The camera is not open.</source>
        <translation>摄像头未打开。</translation>
    </message>
</context>
<context>
    <name>ICameraElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>ICameraSettingFrame</name>
    <message>
        <source>Camera settings</source>
        <translation>摄像头设置</translation>
    </message>
    <message>
        <source>Focus:</source>
        <translation>对焦：</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>曝光：</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>亮度：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>对比度：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>饱和度：</translation>
    </message>
    <message>
        <source>Camera:</source>
        <translation>摄像头：</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>分辨率：</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>旋转：</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>翻转：</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>缩放：</translation>
    </message>
    <message>
        <source>Left rotation</source>
        <translation>向左旋转</translation>
    </message>
    <message>
        <source>Right rotation</source>
        <translation>向右旋转</translation>
    </message>
    <message>
        <source>Y-axis mirror</source>
        <translation>左右镜像</translation>
    </message>
    <message>
        <source>X-axis mirror</source>
        <translation>上下镜像</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Photo Mode:</source>
        <translation>拍照模式：</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>B&amp;W</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>灰度</translation>
    </message>
</context>
<context>
    <name>ICaptureFrame</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
</context>
<context>
    <name>ICaptureWidget</name>
    <message>
        <source>Leave blank</source>
        <translation>留白</translation>
    </message>
    <message>
        <source>Cut off</source>
        <translation>裁掉</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>图片裁剪</translation>
    </message>
    <message>
        <source>Set baseline:</source>
        <translation>设置基准线：</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Cutting method:</source>
        <translation>裁剪方式：</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>注意：</translation>
    </message>
    <message>
        <source>This flag is used to crop all selected images</source>
        <translation>此标记用于裁剪所有选中的图片</translation>
    </message>
    <message>
        <source>This dotted line indicates that it is only used to crop the current image</source>
        <translation>此虚线表示仅用于裁剪当前图片</translation>
    </message>
</context>
<context>
    <name>IColorDialog</name>
    <message>
        <source>Select color</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>IColorFrame</name>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>IColorPalette</name>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>ICommonTextElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>ICompareWidget</name>
    <message>
        <source>Import File</source>
        <translation>导入文件</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraFrame</name>
    <message>
        <source>Continuous shooting</source>
        <translation>连拍</translation>
    </message>
    <message>
        <source>A total of continuous</source>
        <translation>共连拍</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>张图片</translation>
    </message>
    <message>
        <source>Determine if a pdf file needs to be composited</source>
        <translation>请确定是否需要合成 PDF 文件</translation>
    </message>
    <message>
        <source>Or just exit continuous mode!</source>
        <translation>或直接退出连拍模式！</translation>
    </message>
    <message>
        <source>Composite PDF file and exit</source>
        <translation>合成 PDF 文件并退出</translation>
    </message>
    <message>
        <source>Exit continuous</source>
        <translation>退出连拍</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraSettingFrame</name>
    <message>
        <source>Continuous settings</source>
        <translation>连拍设置</translation>
    </message>
    <message>
        <source>Continuous Number:</source>
        <translation>连拍张数：</translation>
    </message>
    <message>
        <source>Time interval:</source>
        <translation>时间间隔：</translation>
    </message>
    <message>
        <source>Start continuous</source>
        <translation>开始连拍</translation>
    </message>
    <message>
        <source>Please enter quantity and interval</source>
        <translation>请输入数量和间隔</translation>
    </message>
</context>
<context>
    <name>IConvertWidget</name>
    <message>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>自适应</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>不压缩</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>格式转换</translation>
    </message>
    <message>
        <source>Select format</source>
        <translation>选择格式</translation>
    </message>
    <message>
        <source>Export dimensions</source>
        <translation>导出尺寸</translation>
    </message>
    <message>
        <source>Compression mode</source>
        <translation>压缩方式</translation>
    </message>
</context>
<context>
    <name>IDCardFrame</name>
    <message>
        <source>ID card information read</source>
        <translation>身份证信息读取</translation>
    </message>
    <message>
        <source>People&apos;s Republic of China resident identity card</source>
        <translation>中华人民共和国居民身份证</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>正面</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>姓名：</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>性别：</translation>
    </message>
    <message>
        <source>Nation:</source>
        <translation>民族：</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>出生：</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>住址：</translation>
    </message>
    <message>
        <source>ID card number:</source>
        <translation>公民身份号码：</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>反面</translation>
    </message>
    <message>
        <source>Agency:</source>
        <translation>签发机关：</translation>
    </message>
    <message>
        <source>Validity period:</source>
        <translation>有效期限：</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>保存图片</translation>
    </message>
    <message>
        <source>Export information</source>
        <translation>导出信息</translation>
    </message>
    <message>
        <source>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</source>
        <translation>姓名,性别,民族,出生,住址,公民身份号码,签发机关,有效期限</translation>
    </message>
    <message>
        <source>Export was successful</source>
        <translation>导出成功</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>导出失败</translation>
    </message>
</context>
<context>
    <name>IDocScan</name>
    <message>
        <source>Single scan</source>
        <translation>单张扫描</translation>
    </message>
    <message>
        <source>Timing scan</source>
        <translation>定时扫描</translation>
    </message>
    <message>
        <source>Auto scan</source>
        <translation>自动扫描</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>未找到设备，请检查设备连接…</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>此设备不支持该功能…</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>条码识别失败…</translation>
    </message>
</context>
<context>
    <name>IDocScanLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>彩色模式</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>灰度</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>印章</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>扫描模式</translation>
    </message>
    <message>
        <source>Single page mode</source>
        <translation>单页模式</translation>
    </message>
    <message>
        <source>Auto hole filling</source>
        <translation>自动补孔</translation>
    </message>
    <message>
        <source>Remove black border</source>
        <translation>去黑边</translation>
    </message>
    <message>
        <source>Preview after scanning</source>
        <translation>扫描后预览</translation>
    </message>
    <message>
        <source>Book mode</source>
        <translation>书籍模式</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>裁边</translation>
    </message>
    <message>
        <source>Finger cots</source>
        <translation>去手指</translation>
    </message>
    <message>
        <source>Ancient book</source>
        <translation>古籍</translation>
    </message>
    <message>
        <source>Remove blank page</source>
        <translation>去空白页</translation>
    </message>
    <message>
        <source>Card mode</source>
        <translation>证件模式</translation>
    </message>
    <message>
        <source>Up and down</source>
        <translation>上下</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>左右</translation>
    </message>
    <message>
        <source>Manual select mode</source>
        <translation>手动框选模式</translation>
    </message>
    <message>
        <source>Multi-target auto edging</source>
        <translation>多目标自动切边</translation>
    </message>
    <message>
        <source>Code scan mode</source>
        <translation>扫码模式</translation>
    </message>
    <message>
        <source>Original mode</source>
        <translation>原图模式</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>摄像头设置</translation>
    </message>
</context>
<context>
    <name>IDoccamera</name>
    <message>
        <source>More settings</source>
        <translation>更多设置</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Continuous shooting</source>
        <translation>连拍</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>录屏</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>查看更多功能</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>证件</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>人像</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>未找到设备，请检查设备连接…</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>打开设备失败，请检查设备…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>设置设备参数失败，请检查设备…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device....</source>
        <translation>打开设备预览失败，请检查设备…</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>停止连拍</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>暂停连拍</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>继续连拍</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>您已进入连拍模式</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>停止录屏</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>暂停录屏</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>继续录屏</translation>
    </message>
    <message>
        <source>You are in screen recording mode</source>
        <translation>您已进入录屏模式</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>处理后未生成图片…</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>条码识别失败…</translation>
    </message>
    <message>
        <source>ID card read failed...</source>
        <translation>身份证读取失败…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF 文件保存成功！</translation>
    </message>
</context>
<context>
    <name>IDoccameraItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>请将身份证正面朝上放置并继续扫描</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>请将身份证反面朝上放置并继续扫描</translation>
    </message>
    <message>
        <source>Please put the ID card into the card reader slot</source>
        <translation>请将身份证放入读卡器卡槽</translation>
    </message>
    <message>
        <source>Please manually select the scanning area</source>
        <translation>请手动框选扫描区域</translation>
    </message>
</context>
<context>
    <name>IDoccameraLeftbar</name>
    <message>
        <source>Original image</source>
        <translation>原图</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>自动切边</translation>
    </message>
    <message>
        <source>Multi‑target edging</source>
        <translation>多目标切边</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>自动对焦</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>图像校正</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字识别</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>副摄像头</translation>
    </message>
</context>
<context>
    <name>IDoccameraList</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>反选</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected file?</source>
        <translation>确定删除所选文件吗？</translation>
    </message>
</context>
<context>
    <name>IDoccameraParameter</name>
    <message>
        <source>Brightness:</source>
        <translation>亮度：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>对比度：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>饱和度：</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>默认值</translation>
    </message>
</context>
<context>
    <name>IDoccameraPopupbar</name>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>印章</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>灰度</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>去黑边</translation>
    </message>
    <message>
        <source>Remove background color</source>
        <translation>去底色</translation>
    </message>
    <message>
        <source>Barcode&amp;QR code</source>
        <translation>条形码和二维码</translation>
    </message>
    <message>
        <source>ID card reader</source>
        <translation>身份证读卡器</translation>
    </message>
</context>
<context>
    <name>IDocument</name>
    <message>
        <source>Please select the list file on the left first</source>
        <translation>请先选择左侧列表中的文件</translation>
    </message>
    <message>
        <source>Files List</source>
        <translation>文件列表</translation>
    </message>
    <message>
        <source>Books List</source>
        <translation>书籍列表</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>删除文件</translation>
    </message>
    <message>
        <source>Check All/Inverse</source>
        <translation>全选/反选</translation>
    </message>
    <message>
        <source>Check Left All/Inverse</source>
        <translation>左页全选/反选</translation>
    </message>
    <message>
        <source>Check Right All/Inverse</source>
        <translation>右页全选/反选</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>导入文件</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>确定要删除此文件吗？</translation>
    </message>
    <message>
        <source>%1 of %2 pictures could not be backed up to %3.</source>
        <translation>%2 张图片中有 %1 张无法备份到 %3。</translation>
    </message>
    <message>
        <source>The backup is successful. Open the backup directory?</source>
        <translation>备份成功。是否打开备份目录？</translation>
    </message>
    <message>
        <source>The backup is successful</source>
        <translation>备份成功</translation>
    </message>
    <message>
        <source>Batch Print</source>
        <translation>批量打印</translation>
    </message>
    <message>
        <source>No more pages can be inserted after this page.</source>
        <translation>此页之后不能再插入页面。</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>文件 %1 已存在。</translation>
    </message>
    <message>
        <source>The file could not be replaced.</source>
        <translation>无法替换该文件。</translation>
    </message>
    <message>
        <source>These files could not be inserted: %1</source>
        <translation>以下文件无法插入：%1</translation>
    </message>
    <message>
        <source>Nothing is printed: none of the pages can be read.</source>
        <translation>不会打印任何内容：所有页面都无法读取。</translation>
    </message>
    <message>
        <source>Pages that cannot be read are left out of the print.</source>
        <translation>无法读取的页面不会打印。</translation>
    </message>
    <message>
        <source>%1 - %2 pages</source>
        <translation>%1 - %2 页</translation>
    </message>
    <message>
        <source>Of a TIFF of several pages only the first page is printed:</source>
        <translation>多页 TIFF 只打印第一页：</translation>
    </message>
</context>
<context>
    <name>IDocumentName</name>
    <message>
        <source>&quot;%1&quot; is only a suffix. Please enter a file name.</source>
        <translation>“%1”只是扩展名。请输入文件名。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder. Please enter a file name.</source>
        <translation>“%1”是一个文件夹。请输入文件名。</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it?</source>
        <translation>文件 %1 已存在。是否替换？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name. Please enter a file name.</source>
        <translation>“%1”不是文件名。请输入文件名。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</source>
        <translation>“%1”以句点或空格结尾。请输入末尾不带它们的名称。</translation>
    </message>
    <message>
        <source>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</source>
        <translation>文件名太长：此文件夹中的名称最多 %1 字节，而此名称占 %2 字节。请输入较短的名称。</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character. Please enter the name without it.</source>
        <translation>名称中含有换行符或其他控制字符。请输入不含这些字符的名称。</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Please choose a folder that exists.</source>
        <translation>文件夹 %1 不存在。请选择一个存在的文件夹。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</source>
        <translation>“%1”是路径而不是名称：文件名不能包含“/”。请输入不含它的名称。</translation>
    </message>
</context>
<context>
    <name>IEditTitle</name>
    <message>
        <source>Website</source>
        <translation>官网</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>File Processing</source>
        <translation>文件处理</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>书籍扫描仪</translation>
    </message>
    <message>
        <source>Document Camera</source>
        <translation>高拍仪</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>高拍扫描</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>扫描仪</translation>
    </message>
    <message>
        <source>Screen recording mode</source>
        <translation>录屏模式</translation>
    </message>
    <message>
        <source>Continuous shooting mode</source>
        <translation>连拍模式</translation>
    </message>
    <message>
        <source>Timelapse mode</source>
        <translation>延时摄影模式</translation>
    </message>
    <message>
        <source>Automatic scanning mode</source>
        <translation>自动扫描模式</translation>
    </message>
</context>
<context>
    <name>IEraseFrame</name>
    <message>
        <source>Eraser:</source>
        <translation>橡皮擦：</translation>
    </message>
</context>
<context>
    <name>IFFmpegApi</name>
    <message>
        <source>Failed to open input stream device</source>
        <translation>打开输入流设备失败</translation>
    </message>
    <message>
        <source>Initialization output failed</source>
        <translation>初始化输出失败</translation>
    </message>
</context>
<context>
    <name>IFigureFrame</name>
    <message>
        <source>Straight line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圆形</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Arrow line</source>
        <translation>箭头</translation>
    </message>
</context>
<context>
    <name>IFilterWidget</name>
    <message>
        <source>Color mode</source>
        <translation>颜色模式</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>彩色模式</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>黑白模式</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>灰度模式</translation>
    </message>
    <message>
        <source>Stamp Seal Mode</source>
        <translation>印章模式</translation>
    </message>
    <message>
        <source>Anti-counterfeiting</source>
        <translation>防伪</translation>
    </message>
</context>
<context>
    <name>IFirmwareUpgrader</name>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>正在检查</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>正在校验</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>正在烧录</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>正在重启</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Device info is invalid, please call setDeviceInfo() first</source>
        <translation>设备信息无效，请先调用 setDeviceInfo()</translation>
    </message>
    <message>
        <source>Failed to download version.json: %1</source>
        <translation>下载 version.json 失败：%1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>更新地址必须使用 HTTPS</translation>
    </message>
    <message>
        <source>Downloaded version.json is empty</source>
        <translation>下载的 version.json 为空</translation>
    </message>
    <message>
        <source>HTTP error: %1</source>
        <translation>HTTP 错误：%1</translation>
    </message>
    <message>
        <source>JSON parsing failed: %1</source>
        <translation>JSON 解析失败：%1</translation>
    </message>
    <message>
        <source>version.json root is not an object</source>
        <translation>version.json 的根节点不是对象</translation>
    </message>
    <message>
        <source>version.json missing &apos;devices&apos; array</source>
        <translation>version.json 缺少 &apos;devices&apos; 数组</translation>
    </message>
    <message>
        <source>No matching device found: %1 VID=%2, PID=%3, HW=%4</source>
        <translation>未找到匹配的设备：%1 VID=%2, PID=%3, HW=%4</translation>
    </message>
    <message>
        <source>Current state does not allow upgrade: %1</source>
        <translation>当前状态不允许升级：%1</translation>
    </message>
    <message>
        <source>Cannot save file: %1</source>
        <translation>无法保存文件：%1</translation>
    </message>
    <message>
        <source>Failed to download firmware: %1</source>
        <translation>下载固件失败：%1</translation>
    </message>
    <message>
        <source>Downloaded firmware file is empty</source>
        <translation>下载的固件文件为空</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</source>
        <translation>服务器上未找到固件文件 (HTTP 404)。请检查固件是否已上传。</translation>
    </message>
    <message>
        <source>Access denied to firmware file (HTTP 403).</source>
        <translation>无权访问固件文件 (HTTP 403)。</translation>
    </message>
    <message>
        <source>Firmware download failed, HTTP: %1</source>
        <translation>固件下载失败，HTTP：%1</translation>
    </message>
    <message>
        <source>Cannot open file for verification: %1</source>
        <translation>无法打开文件进行校验：%1</translation>
    </message>
    <message>
        <source>MD5 calculation failed</source>
        <translation>MD5 计算失败</translation>
    </message>
    <message>
        <source>MD5 verification failed
Expected: %1
Actual: %2</source>
        <translation>MD5 校验失败
预期：%1
实际：%2</translation>
    </message>
    <message>
        <source>Firmware upgrade completed successfully!</source>
        <translation>固件升级成功！</translation>
    </message>
    <message>
        <source>Failed to start burn</source>
        <translation>启动烧录失败</translation>
    </message>
    <message>
        <source>Unknown network error</source>
        <translation>未知网络错误</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404).</source>
        <translation>服务器上未找到固件文件 (HTTP 404)。</translation>
    </message>
    <message>
        <source>Download version.json timeout</source>
        <translation>下载 version.json 超时</translation>
    </message>
    <message>
        <source>Download firmware timeout</source>
        <translation>下载固件超时</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>操作超时</translation>
    </message>
    <message>
        <source>%1 (retried %2 times)</source>
        <translation>%1（已重试 %2 次）</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>找不到主机 %1</translation>
    </message>
</context>
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon 扫描仪专业版</translation>
    </message>
</context>
<context>
    <name>IHomeWidget</name>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字识别</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>格式转换</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Image compression</source>
        <translation>图片压缩</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Image processing</source>
        <translation>图像处理</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>颜色模式</translation>
    </message>
    <message>
        <source>Color balance</source>
        <translation>色彩平衡</translation>
    </message>
    <message>
        <source>Holes filling</source>
        <translation>补孔</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>水印</translation>
    </message>
    <message>
        <source>e-Signature</source>
        <translation>电子签名</translation>
    </message>
    <message>
        <source>Size adjusment</source>
        <translation>尺寸调整</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>图片裁剪</translation>
    </message>
    <message>
        <source>Image rotate</source>
        <translation>图片旋转</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>统一尺寸</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>AI 助手</translation>
    </message>
</context>
<context>
    <name>IHotkeySetting</name>
    <message>
        <source>Please enter the new shortcut directly on the keyboard</source>
        <translation>请直接在键盘上按下新的快捷键</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>空格</translation>
    </message>
</context>
<context>
    <name>IImageTansformThread</name>
    <message>
        <source>the page format has no size</source>
        <translation>页面格式没有尺寸</translation>
    </message>
    <message>
        <source>the naming rule is incomplete</source>
        <translation>命名规则不完整</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 已存在</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>无法开始写入 PDF</translation>
    </message>
    <message>
        <source>none of its pages could be read</source>
        <translation>其页面均无法读取</translation>
    </message>
    <message>
        <source>the TIF writer failed</source>
        <translation>TIF 写入失败</translation>
    </message>
    <message>
        <source>the OFD package could not be made</source>
        <translation>无法生成 OFD 包</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>无法编码图片</translation>
    </message>
    <message>
        <source>the file number cannot be stored in the settings file</source>
        <translation>无法将文件编号保存到设置文件</translation>
    </message>
    <message>
        <source>the PDF writer failed</source>
        <translation>PDF 写入失败</translation>
    </message>
    <message>
        <source>there is not enough memory for it</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>a page with a side of 32767 pixels or more can only be turned by quarter turns</source>
        <translation>边长为 32767 像素或以上的页面只能以四分之一圈旋转</translation>
    </message>
</context>
<context>
    <name>IImgListItem</name>
    <message>
        <source>Replacement Scan</source>
        <translation>替换扫描</translation>
    </message>
    <message>
        <source>Scan Insertion</source>
        <translation>插入扫描</translation>
    </message>
    <message>
        <source>File Replacement</source>
        <translation>替换文件</translation>
    </message>
    <message>
        <source>File Insertion</source>
        <translation>插入文件</translation>
    </message>
</context>
<context>
    <name>IJumpFrame</name>
    <message>
        <source>Scan type switch</source>
        <translation>切换扫描类型</translation>
    </message>
    <message>
        <source>Please select the scan type.</source>
        <translation>请选择扫描类型。</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>高拍扫描</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>书籍扫描仪</translation>
    </message>
</context>
<context>
    <name>IMagnifierFrame</name>
    <message>
        <source>Magnifier</source>
        <translation>放大镜</translation>
    </message>
</context>
<context>
    <name>IMsgBox</name>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>IOTA</name>
    <message>
        <source>No device detected, please check the USB connection.</source>
        <translation>未检测到设备，请检查 USB 连接。</translation>
    </message>
    <message>
        <source>Your device firmware is already up to date.</source>
        <translation>设备固件已是最新版本。</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</source>
        <translation>设备名称：%1
硬件版本：%2  -&gt;  %3
固件版本：%4  -&gt;  %5

更新说明：
%6</translation>
    </message>
    <message>
        <source>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</source>
        <translation>固件升级成功！设备正在重启，请稍候再重新连接。</translation>
    </message>
    <message>
        <source>Your software is already up to date.</source>
        <translation>软件已是最新版本。</translation>
    </message>
    <message>
        <source>The update has been downloaded. The application will restart to apply the changes.</source>
        <translation>更新已下载，程序将重新启动以应用更改。</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>正在检查更新...</translation>
    </message>
</context>
<context>
    <name>IOcrEngine</name>
    <message>
        <source>Error while loading ABBYY FineReader Engine</source>
        <translation>加载 ABBYY FineReader Engine 时出错</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>The file %1 could not be created (%2).</source>
        <translation>无法创建文件 %1（%2）。</translation>
    </message>
    <message>
        <source>The file %1 could not be written (%2).</source>
        <translation>无法写入文件 %1（%2）。</translation>
    </message>
    <message>
        <source>The recognition data for %1 is not installed.</source>
        <translation>未安装 %1 的识别数据。</translation>
    </message>
    <message>
        <source>The recognition data folder %1 does not exist.</source>
        <translation>识别数据文件夹 %1 不存在。</translation>
    </message>
    <message>
        <source>The picture %1 could not be read.</source>
        <translation>无法读取图片 %1。</translation>
    </message>
</context>
<context>
    <name>IOcrFrame</name>
    <message>
        <source>Text recognition</source>
        <translation>文字识别</translation>
    </message>
    <message>
        <source>Currently selected language:</source>
        <translation>当前所选语言：</translation>
    </message>
    <message>
        <source>Please select language:</source>
        <translation>请选择语言：</translation>
    </message>
    <message>
        <source>Export file type:</source>
        <translation>导出文件类型：</translation>
    </message>
    <message>
        <source>Generate progress:</source>
        <translation>生成进度：</translation>
    </message>
    <message>
        <source>Start OCR</source>
        <translation>开始识别</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>请先选择语言！</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>文件处理完成</translation>
    </message>
</context>
<context>
    <name>IOcrWidget</name>
    <message>
        <source>OCR</source>
        <translation>文字识别</translation>
    </message>
    <message>
        <source>Select language:</source>
        <translation>选择语言：</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>导出格式：</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>请先选择语言！</translation>
    </message>
</context>
<context>
    <name>IOnlineProgressFrame</name>
    <message>
        <source>Online Upgrade</source>
        <translation>在线升级</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Firmware Online Upgrade</source>
        <translation>固件在线升级</translation>
    </message>
    <message>
        <source>Software Online Upgrade</source>
        <translation>软件在线升级</translation>
    </message>
    <message>
        <source>During the upgrade process, please do not power off, close the software, or unplug the device.</source>
        <translation>升级过程中，请勿断电、关闭软件或拔出设备。</translation>
    </message>
    <message>
        <source>During the update process, please do not power off or close the software.</source>
        <translation>更新过程中，请勿断电或关闭软件。</translation>
    </message>
    <message>
        <source>Firmware upgrade is in progress and cannot be canceled.</source>
        <translation>固件正在升级，无法取消。</translation>
    </message>
</context>
<context>
    <name>IOutputRows</name>
    <message>
        <source>File name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <source>Storage path:</source>
        <translation>存储路径：</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>修改目录</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>确认修改吗？</translation>
    </message>
</context>
<context>
    <name>IParameterWidget</name>
    <message>
        <source>Color balance</source>
        <translation>色彩平衡</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色调</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>锐度</translation>
    </message>
</context>
<context>
    <name>IPdfFrame</name>
    <message>
        <source>PDF Generator</source>
        <translation>PDF 生成器</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF 文件保存成功！</translation>
    </message>
    <message>
        <source>The PDF file could not be saved!</source>
        <translation>无法保存 PDF 文件！</translation>
    </message>
    <message>
        <source>TIF Generator</source>
        <translation>TIF 生成器</translation>
    </message>
    <message>
        <source>TIF file saved successfully!</source>
        <translation>TIF 文件保存成功！</translation>
    </message>
    <message>
        <source>The TIF file could not be saved!</source>
        <translation>无法保存 TIF 文件！</translation>
    </message>
    <message>
        <source>OFD Generator</source>
        <translation>OFD 生成器</translation>
    </message>
    <message>
        <source>OFD file saved successfully!</source>
        <translation>OFD 文件保存成功！</translation>
    </message>
    <message>
        <source>The OFD file could not be saved!</source>
        <translation>无法保存 OFD 文件！</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>置顶</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>置底</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>倒序</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>图片文件</translation>
    </message>
    <message>
        <source>Export picture mode:</source>
        <translation>导出图片模式：</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Equivalently centered</source>
        <translation>等比居中</translation>
    </message>
    <message>
        <source>Adaptive size</source>
        <translation>自适应大小</translation>
    </message>
    <message>
        <source>Compress mode:</source>
        <translation>压缩方式：</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>不压缩</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Build progress:</source>
        <translation>生成进度：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Picture Preview</source>
        <translation>图片预览</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>导入文件</translation>
    </message>
    <message>
        <source>Please add a picture first</source>
        <translation>请先添加图片</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 已保存。</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 未保存。</translation>
    </message>
</context>
<context>
    <name>IPopupButton</name>
    <message>
        <source>Thumbnail</source>
        <translation>缩略图</translation>
    </message>
</context>
<context>
    <name>IRecordVideoFrame</name>
    <message>
        <source>Exit recording</source>
        <translation>退出录制</translation>
    </message>
    <message>
        <source>Complete screen recording</source>
        <translation>完成录屏</translation>
    </message>
    <message>
        <source>Do you want to open the screen recording file directory?</source>
        <translation>是否打开录屏文件所在目录？</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>打开目录</translation>
    </message>
</context>
<context>
    <name>IRenameWidget</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Naming rules:</source>
        <translation>命名规则：</translation>
    </message>
    <message>
        <source>Prefix+Number</source>
        <translation>前缀+编号</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>前缀：</translation>
    </message>
    <message>
        <source>No more than 5 characters, can be empty, cannot end with a number or space</source>
        <translation>不超过 5 个字符，可以为空，不能以数字或空格结尾</translation>
    </message>
    <message>
        <source>Number length:</source>
        <translation>编号位数：</translation>
    </message>
    <message>
        <source>Number start:</source>
        <translation>起始编号：</translation>
    </message>
    <message>
        <source>Number increment:</source>
        <translation>编号增量：</translation>
    </message>
    <message>
        <source>File rename preview:</source>
        <translation>重命名预览：</translation>
    </message>
</context>
<context>
    <name>IReplacingFile</name>
    <message>
        <source>nothing was written</source>
        <translation>未写入任何内容</translation>
    </message>
</context>
<context>
    <name>IRotateWidget</name>
    <message>
        <source>Image rotate</source>
        <translation>图片旋转</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>不变</translation>
    </message>
    <message>
        <source>90º CW Rotation</source>
        <translation>顺时针旋转 90°</translation>
    </message>
    <message>
        <source>90º CCW Rotation</source>
        <translation>逆时针旋转 90°</translation>
    </message>
    <message>
        <source>180° Rotation</source>
        <translation>旋转 180°</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>垂直翻转</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>水平翻转</translation>
    </message>
    <message>
        <source>Fine adjust</source>
        <translation>微调</translation>
    </message>
</context>
<context>
    <name>IScanner</name>
    <message>
        <source>Take Pictures</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>打开设备失败，请检查设备…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>设置设备参数失败，请检查设备…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>打开设备预览失败，请检查设备…</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>停止连拍</translation>
    </message>
    <message>
        <source>Stop automatic scanning</source>
        <translation>停止自动扫描</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>暂停连拍</translation>
    </message>
    <message>
        <source>Pause automatic scanning</source>
        <translation>暂停自动扫描</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>继续连拍</translation>
    </message>
    <message>
        <source>Resume automatic scanning</source>
        <translation>继续自动扫描</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>您已进入连拍模式</translation>
    </message>
    <message>
        <source>You have entered automatic scanning mode</source>
        <translation>您已进入自动扫描模式</translation>
    </message>
    <message>
        <source>The scan failed...</source>
        <translation>扫描失败…</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>处理后未生成图片…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF 文件保存成功！</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>扫描设置</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>扫描模式</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>未找到设备，请检查设备连接…</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>此设备不支持该功能…</translation>
    </message>
    <message>
        <source>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</source>
        <translation>无法控制扫描仪的灯光和激光：此系统未显示相机的滚转控制。请用“sudo make install-udev-rule”安装规则（README，Cameras）。</translation>
    </message>
</context>
<context>
    <name>IScannerItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>请将身份证正面朝上放置并继续扫描</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>请将身份证反面朝上放置并继续扫描</translation>
    </message>
    <message>
        <source>Documents within the area will be split</source>
        <translation>区域内的文档将被拆分</translation>
    </message>
    <message>
        <source>Please manually box the area</source>
        <translation>请手动框选区域</translation>
    </message>
</context>
<context>
    <name>IScannerLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>彩色模式</translation>
    </message>
    <message>
        <source>Stamp Mode</source>
        <translation>印章模式</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>黑白模式</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>灰度模式</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>文档模式</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>书籍模式</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>Certificate Mode</source>
        <translation>证件模式</translation>
    </message>
    <message>
        <source>Original Mode</source>
        <translation>原图模式</translation>
    </message>
</context>
<context>
    <name>IScannerPopupbar</name>
    <message>
        <source>Manual Scan</source>
        <translation>手动扫描</translation>
    </message>
    <message>
        <source>Auto Scan</source>
        <translation>自动扫描</translation>
    </message>
    <message>
        <source>Continuous Scan</source>
        <translation>连续扫描</translation>
    </message>
</context>
<context>
    <name>IScannerSettingFrame</name>
    <message>
        <source>Resolution Setting</source>
        <translation>分辨率设置</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>书籍模式</translation>
    </message>
    <message>
        <source>Delete blank pages</source>
        <translation>删除空白页</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>裁边</translation>
    </message>
    <message>
        <source>Auto paging left and right</source>
        <translation>自动左右分页</translation>
    </message>
    <message>
        <source>Ancient books</source>
        <translation>古籍</translation>
    </message>
    <message>
        <source>Finger-cots</source>
        <translation>去手指</translation>
    </message>
    <message>
        <source>Identification Mode</source>
        <translation>证件模式</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>拆分</translation>
    </message>
    <message>
        <source>Merge up and down</source>
        <translation>上下合并</translation>
    </message>
    <message>
        <source>Merge left and right</source>
        <translation>左右合并</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>文档模式</translation>
    </message>
    <message>
        <source>Auto preview</source>
        <translation>自动预览</translation>
    </message>
    <message>
        <source>Hole filling</source>
        <translation>补孔</translation>
    </message>
    <message>
        <source>Correct text direction</source>
        <translation>文字方向校正</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>去黑边</translation>
    </message>
</context>
<context>
    <name>ISelectPreviewWidget</name>
    <message>
        <source>Click anywhere with the mouse to exit the preview</source>
        <translation>单击鼠标任意位置退出预览</translation>
    </message>
    <message>
        <source>Please manually box select the preview area</source>
        <translation>请手动框选预览区域</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>全局设置</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>存储</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>水印</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Software name:</source>
        <translation>软件名称：</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>软件版本：</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Language settings</source>
        <translation>语言设置</translation>
    </message>
    <message>
        <source>Scanning sound</source>
        <translation>扫描声音</translation>
    </message>
    <message>
        <source>Not play</source>
        <translation>不播放</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Image editing backup settings</source>
        <translation>图片编辑备份设置</translation>
    </message>
    <message>
        <source>Ask every time before editing</source>
        <translation>每次编辑前询问</translation>
    </message>
    <message>
        <source>Automatic backup by default</source>
        <translation>默认自动备份</translation>
    </message>
    <message>
        <source>No backup by default</source>
        <translation>默认不备份</translation>
    </message>
    <message>
        <source>Image format settings</source>
        <translation>图片格式设置</translation>
    </message>
    <message>
        <source>Video format settings</source>
        <translation>视频格式设置</translation>
    </message>
    <message>
        <source>MJPG Compression ratio</source>
        <translation>MJPG 压缩比</translation>
    </message>
    <message>
        <source>Compression ratio:</source>
        <translation>压缩比：</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>最佳</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>数值：</translation>
    </message>
    <message>
        <source>Restart the software, to activate the language setting.</source>
        <translation>请重新启动软件以使语言设置生效。</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>扫描</translation>
    </message>
    <message>
        <source>File storage path</source>
        <translation>文件存储路径</translation>
    </message>
    <message>
        <source>Images:</source>
        <translation>图片：</translation>
    </message>
    <message>
        <source>Videos:</source>
        <translation>视频：</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>文档：</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>修改目录</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Automatically generate image folders with date</source>
        <translation>自动按日期生成图片文件夹</translation>
    </message>
    <message>
        <source>Naming rules</source>
        <translation>命名规则</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>前缀</translation>
    </message>
    <message>
        <source>Number start</source>
        <translation>起始编号</translation>
    </message>
    <message>
        <source>Number length</source>
        <translation>编号位数</translation>
    </message>
    <message>
        <source>Number increment</source>
        <translation>编号增量</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Processing file, unable to modify image path!</source>
        <translation>正在处理文件，无法修改图片路径！</translation>
    </message>
    <message>
        <source>The cached data will be all cleared. Are you sure to change the storage path?</source>
        <translation>缓存数据将被全部清除。确定要更改存储路径吗？</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>确认修改吗？</translation>
    </message>
    <message>
        <source>Watermark content:</source>
        <translation>水印内容：</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>请输入水印文字</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Watermark font:</source>
        <translation>水印字体：</translation>
    </message>
    <message>
        <source>Watermark size:</source>
        <translation>水印大小：</translation>
    </message>
    <message>
        <source>Watermark color:</source>
        <translation>水印颜色：</translation>
    </message>
    <message>
        <source>Watermark position:</source>
        <translation>水印位置：</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>透明度：</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>正在检查...</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 是文件，不是文件夹</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>无法将图片保存到 %1：%2</translation>
    </message>
    <message>
        <source>the folder is not a full path</source>
        <translation>文件夹不是完整路径</translation>
    </message>
    <message>
        <source>Choose one folder; the name field holds several: %1</source>
        <translation>请选择一个文件夹；名称栏中有多个名称：%1</translation>
    </message>
    <message>
        <source>No single folder was chosen.</source>
        <translation>没有选择单个文件夹。</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是文件夹</translation>
    </message>
    <message>
        <source>The videos cannot be saved in %1: %2</source>
        <translation>无法将视频保存在 %1：%2</translation>
    </message>
    <message>
        <source>The documents cannot be saved in %1: %2</source>
        <translation>无法将文档保存在 %1：%2</translation>
    </message>
</context>
<context>
    <name>ISmallCamera</name>
    <message>
        <source>Merge photos</source>
        <translation>合并照片</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>切换摄像头</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Secondary camera not recognized</source>
        <translation>未识别到副摄像头</translation>
    </message>
</context>
<context>
    <name>ISoftwareUpgrader</name>
    <message>
        <source>App ID or version is empty</source>
        <translation>应用 ID 或版本为空</translation>
    </message>
    <message>
        <source>Network Error: %1</source>
        <translation>网络错误：%1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>更新地址必须使用 HTTPS</translation>
    </message>
    <message>
        <source>Failed to parse version.json or app not found</source>
        <translation>解析 version.json 失败或未找到应用</translation>
    </message>
    <message>
        <source>Server file list is incomplete</source>
        <translation>服务器文件列表不完整</translation>
    </message>
    <message>
        <source>Server file list is empty</source>
        <translation>服务器文件列表为空</translation>
    </message>
    <message>
        <source>Failed to download or save file: %1</source>
        <translation>下载或保存文件失败：%1</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>找不到主机 %1</translation>
    </message>
    <message>
        <source>Failed to verify file: %1</source>
        <translation>文件校验失败：%1</translation>
    </message>
    <message>
        <source>No data received for %1 s</source>
        <translation>%1 秒内未收到数据</translation>
    </message>
</context>
<context>
    <name>ISpotlightWidget</name>
    <message>
        <source>Shape</source>
        <translation>形状</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ISwitchButton</name>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
</context>
<context>
    <name>ITempWidget</name>
    <message>
        <source>Processing...</source>
        <translation>正在处理…</translation>
    </message>
</context>
<context>
    <name>ITextElementToolBar</name>
    <message>
        <source>color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>下划线</translation>
    </message>
</context>
<context>
    <name>IThicknessFrame</name>
    <message>
        <source>1 thickness</source>
        <translation>粗细 1</translation>
    </message>
    <message>
        <source>3 thickness</source>
        <translation>粗细 3</translation>
    </message>
    <message>
        <source>5 thickness</source>
        <translation>粗细 5</translation>
    </message>
    <message>
        <source>7 thickness</source>
        <translation>粗细 7</translation>
    </message>
    <message>
        <source>10 thickness</source>
        <translation>粗细 10</translation>
    </message>
    <message>
        <source>20 thickness</source>
        <translation>粗细 20</translation>
    </message>
    <message>
        <source>30 thickness</source>
        <translation>粗细 30</translation>
    </message>
</context>
<context>
    <name>ITimelapseFrame</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Please select a delayed shooting timing time</source>
        <translation>请选择延时拍摄的间隔时间</translation>
    </message>
</context>
<context>
    <name>ITimerWidget</name>
    <message>
        <source>Recording...</source>
        <translation>正在录制…</translation>
    </message>
    <message>
        <source>Screen recording failed to initialize, please check...</source>
        <translation>录屏初始化失败，请检查…</translation>
    </message>
    <message>
        <source>Frame(%1)</source>
        <translation>帧数(%1)</translation>
    </message>
    <message>
        <source>Timelapse...</source>
        <translation>延时摄影中…</translation>
    </message>
    <message>
        <source>Thumbnail(%1)</source>
        <translation>张数(%1)</translation>
    </message>
    <message>
        <source>Continuous...</source>
        <translation>连拍中…</translation>
    </message>
    <message>
        <source>Auto Scan...</source>
        <translation>自动扫描中…</translation>
    </message>
    <message>
        <source>Screen recording is abnormal...</source>
        <translation>录屏异常…</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
</context>
<context>
    <name>ITranslateWidget</name>
    <message>
        <source>Exit AI photo translation</source>
        <translation>退出 AI 拍照翻译</translation>
    </message>
    <message>
        <source>AI Photo Translation Preview</source>
        <translation>AI 拍照翻译预览</translation>
    </message>
    <message>
        <source>Click snap button for AI picture translation</source>
        <translation>点击拍照按钮进行 AI 图片翻译</translation>
    </message>
    <message>
        <source>Photo translation failed, please check if the network connection is normal</source>
        <translation>拍照翻译失败，请检查网络连接是否正常</translation>
    </message>
</context>
<context>
    <name>ITransparentFrame</name>
    <message>
        <source>Transparency:</source>
        <translation>透明度：</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
</context>
<context>
    <name>IUnifiedFormatWidget</name>
    <message>
        <source>A3-Horizontal</source>
        <translation>A3 横向</translation>
    </message>
    <message>
        <source>A3-Vertical</source>
        <translation>A3 纵向</translation>
    </message>
    <message>
        <source>A4-Horizontal</source>
        <translation>A4 横向</translation>
    </message>
    <message>
        <source>A4-Vertical</source>
        <translation>A4 纵向</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>不变</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Overspread</source>
        <translation>铺满</translation>
    </message>
    <message>
        <source>Top Edges</source>
        <translation>顶端对齐</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Bottom Edges</source>
        <translation>底端对齐</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>背景设置</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Content Position</source>
        <translation>内容位置</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>调整</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>统一尺寸</translation>
    </message>
</context>
<context>
    <name>IUpdateConfirmFrame</name>
    <message>
        <source>Update Available</source>
        <translation>有可用更新</translation>
    </message>
    <message>
        <source>New version %1 detected. Do you want to upgrade?</source>
        <translation>检测到新版本 %1，是否升级？</translation>
    </message>
    <message>
        <source>Skip version</source>
        <translation>跳过此版本</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>IUsbBurnerWin</name>
    <message>
        <source>Failed to read firmware</source>
        <translation>读取固件失败</translation>
    </message>
    <message>
        <source>Can&apos;t find device</source>
        <translation>找不到设备</translation>
    </message>
    <message>
        <source>Burn already in progress</source>
        <translation>烧录已在进行中</translation>
    </message>
    <message>
        <source>Failed to create upgrade thread</source>
        <translation>创建升级线程失败</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>升级失败</translation>
    </message>
</context>
<context>
    <name>IViewImglist</name>
    <message>
        <source>Pdf composite</source>
        <translation>合成 PDF</translation>
    </message>
    <message>
        <source>Picture printing</source>
        <translation>图片打印</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Please select an image file first!</source>
        <translation>请先选择图片文件！</translation>
    </message>
    <message>
        <source>The picture could not be saved...</source>
        <translation>无法保存图片…</translation>
    </message>
</context>
<context>
    <name>IVisualizer</name>
    <message>
        <source>More settings</source>
        <translation>更多设置</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>查看更多功能</translation>
    </message>
    <message>
        <source>Timelapse</source>
        <translation>延时摄影</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>录屏</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>未找到设备，请检查设备连接…</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>打开设备失败，请检查设备…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>设置设备参数失败，请检查设备…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>打开设备预览失败，请检查设备…</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>成功！</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>处理后未生成图片…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF 文件保存成功！</translation>
    </message>
    <message>
        <source>Stop timelapse</source>
        <translation>停止延时摄影</translation>
    </message>
    <message>
        <source>Pause timelapse</source>
        <translation>暂停延时摄影</translation>
    </message>
    <message>
        <source>Resume timelapse</source>
        <translation>继续延时摄影</translation>
    </message>
    <message>
        <source>Current resolution: 1920*1080</source>
        <translation>当前分辨率：1920*1080</translation>
    </message>
    <message>
        <source>You have entered delayed photography mode</source>
        <translation>您已进入延时摄影模式</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>停止录屏</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>暂停录屏</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>继续录屏</translation>
    </message>
    <message>
        <source>You have entered screen recording mode</source>
        <translation>您已进入录屏模式</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>停止连拍</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>暂停连拍</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>继续连拍</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>您已进入连拍模式</translation>
    </message>
</context>
<context>
    <name>IVisualizerLeftbar</name>
    <message>
        <source>Annotations</source>
        <translation>批注</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>自动对焦</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>图像校正</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>副摄像头</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>对比</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>冻结</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>自动切边</translation>
    </message>
    <message>
        <source>Select preview</source>
        <translation>选区预览</translation>
    </message>
    <message>
        <source>Reading Aid</source>
        <translation>阅读辅助</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>聚光灯</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>放大镜</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>翻转</translation>
    </message>
    <message>
        <source>Photo translation</source>
        <translation>拍照翻译</translation>
    </message>
</context>
<context>
    <name>IVisualizerPopupbar</name>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Screen capture</source>
        <translation>截屏</translation>
    </message>
    <message>
        <source>Partial capture</source>
        <translation>区域截图</translation>
    </message>
    <message>
        <source>Continuous capture</source>
        <translation>连续拍摄</translation>
    </message>
    <message>
        <source>Capture to clipboard</source>
        <translation>拍照到剪贴板</translation>
    </message>
</context>
<context>
    <name>IWatermarkWidget</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>请输入水印文字</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>水印</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>内容：</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>字体：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色：</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>透明度：</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Image processing in progress. Exiting will discard unfinished images. Exit anyway?</source>
        <translation>图片处理中，退出将丢弃未完成的图片。仍要退出吗？</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>无法将图片保存到 %1：%2</translation>
    </message>
    <message>
        <source>The video cannot be saved in %1: %2</source>
        <translation>无法将视频保存到 %1：%2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</source>
        <translation>文件夹 %1 目前无法使用：%2。本次运行改用 %3；下次启动时会再次尝试 %1。</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>Simplified Chinese;English</source>
        <translation>简体中文;英文</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Traditional Chinese;English</source>
        <translation>繁体中文;英文</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>繁体中文</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
</context>
<context>
    <name>PageMetadata</name>
    <message>
        <source>its EXIF is left out: it is larger than a JPEG segment can hold</source>
        <translation>其 EXIF 未保留：它大于一个 JPEG 段所能容纳的大小</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</source>
        <translation>其 EXIF 的一部分未保留：全部内容大于一个 JPEG 段所能容纳的大小</translation>
    </message>
    <message>
        <source>its EXIF is left out: it cannot be read</source>
        <translation>其 EXIF 未保留：无法读取</translation>
    </message>
    <message>
        <source>its colour profile is left out: it cannot be read</source>
        <translation>其色彩配置文件未保留：无法读取</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: it is damaged</source>
        <translation>其 EXIF 的一部分未保留：它已损坏</translation>
    </message>
    <message>
        <source>its EXIF is left out: it is larger than the 8 MB the program keeps</source>
        <translation>其 EXIF 未保留：它大于程序所保留的 8 MB</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</source>
        <translation>其 EXIF 的一部分未保留：全部内容大于程序所保留的 8 MB</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</source>
        <translation>其 EXIF 的一部分未保留：8 字节整数的字段，只有 BigTIFF 能容纳</translation>
    </message>
    <message>
        <source>its colour profile is left out: it is larger than the 16 MB the program keeps</source>
        <translation>其色彩配置文件未保留：它大于程序所保留的 16 MB</translation>
    </message>
    <message>
        <source>its XMP is left out: the program does not keep XMP</source>
        <translation>其 XMP 未保留：程序不保留 XMP</translation>
    </message>
    <message>
        <source>its IPTC is left out: the program does not keep IPTC</source>
        <translation>其 IPTC 未保留：程序不保留 IPTC</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The file&apos;s name is not valid text on this system: rename the file to open it.</source>
        <translation>文件名在此系统上不是有效的文本：请重命名文件后再打开。</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete.</source>
        <translation>图片已损坏或不完整。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>文件为空。</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels.</source>
        <translation>图片太大，无法显示：%1 x %2 像素。</translation>
    </message>
    <message>
        <source>The file is not a picture this program can read.</source>
        <translation>此文件不是本程序可读取的图片。</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>文件不存在。</translation>
    </message>
    <message>
        <source>its compression (%1) is not supported</source>
        <translation>其压缩方式（%1）不受支持</translation>
    </message>
    <message>
        <source>its colour model (%1) is not supported</source>
        <translation>其颜色模型（%1）不受支持</translation>
    </message>
    <message>
        <source>samples of %1 bits in format %2 are not supported</source>
        <translation>不支持格式 %2 的 %1 位采样</translation>
    </message>
    <message>
        <source>%1 samples a pixel are too few for its colour model</source>
        <translation>每像素 %1 个采样，对其颜色模型来说太少</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</source>
        <translation>图片（%1 x %2 像素）以过大的块存储，无法读取：%3 x %4 像素。</translation>
    </message>
    <message>
        <source>This TIFF&apos;s layout cannot be read: %1.</source>
        <translation>无法读取此 TIFF 的布局：%1。</translation>
    </message>
    <message>
        <source>Reading the picture was stopped.</source>
        <translation>图片读取已停止。</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) does not fit in the memory there is.</source>
        <translation>图片（%1 x %2 像素）超出现有内存的容量。</translation>
    </message>
    <message>
        <source>a 12-bit JPEG</source>
        <translation>12 位 JPEG</translation>
    </message>
    <message>
        <source>a lossless JPEG</source>
        <translation>无损 JPEG</translation>
    </message>
    <message>
        <source>The picture is %1, which is not supported.</source>
        <translation>图片为%1，不受支持。</translation>
    </message>
    <message>
        <source>a JPEG of %1 colour channels</source>
        <translation>%1 个颜色通道的 JPEG</translation>
    </message>
    <message>
        <source>a BMP whose colour masks are not 8 bits each</source>
        <translation>颜色掩码不是各 8 位的 BMP</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>不允许的操作</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>资源暂时不可用</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>无法分配内存</translation>
    </message>
</context>
<context>
    <name>UnfinishedUpdate</name>
    <message>
        <source>An update is being applied; the program starts again when it is done.</source>
        <translation>正在应用更新；完成后程序会重新启动。</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</source>
        <translation>无法完成或撤销中断的更新；程序将按现状启动（请参阅 updater.log）。</translation>
    </message>
    <message>
        <source>An interrupted update is finished first; the program starts again in a moment.</source>
        <translation>先完成一次中断的更新；程序稍后会重新启动。</translation>
    </message>
    <message>
        <source>The Updater cannot be started (%1); the program starts on its files as they are.</source>
        <translation>无法启动更新程序（%1）；程序将以现有文件启动。</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新未应用：无法写入程序文件夹（%1）。程序将以现有文件启动；更新程序的日志为 %2。</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新未应用：无法锁定程序文件夹（%1）。程序将以现有文件启动；更新程序的日志为 %2。</translation>
    </message>
    <message>
        <source>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新未应用：%1 不是更新程序的锁定文件；将其删除后即可再应用更新。程序将以现有文件启动；更新程序的日志为 %2。</translation>
    </message>
</context>
</TS>
