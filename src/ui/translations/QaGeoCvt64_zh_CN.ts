<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>DataExchange</name>
        <message>
            <location filename="../DataExchange.cpp" line="38" />
            <location filename="../DataExchange.cpp" line="57" />
            <source>Enter a number.</source>
            <translation>请输入一个数。</translation>
        </message>
        <message>
            <location filename="../DataExchange.cpp" line="49" />
            <location filename="../DataExchange.cpp" line="70" />
            <source>Enter an integer.</source>
            <translation>请输入一个整数。</translation>
        </message>
        <message>
            <location filename="../DataExchange.cpp" line="60" />
            <source>Enter a number between %1 and %2.</source>
            <translation>请输入一个介于 %1 和 %2 之间的数。</translation>
        </message>
        <message>
            <location filename="../DataExchange.cpp" line="73" />
            <source>Enter an integer between %1 and %2.</source>
            <translation>请输入一个介于 %1 和 %2 之间的整数。</translation>
        </message>
    </context>
    <context>
        <name>FileChooser</name>
        <message>
            <location filename="../FileChooser.cpp" line="34" />
            <source>The path of the chosen file is longer than 255 bytes; choose a shorter one.</source>
            <translation>所选文件的路径超过 255 个字节，请选择较短的路径。</translation>
        </message>
    </context>
    <context>
        <name>StringTable</name>
        <message>
            <location filename="../StringTable.cpp" line="16" />
            <source>Gauss Kruger</source>
            <translation>高斯投影</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="17" />
            <source>TransverseMercator</source>
            <translation>TM投影</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="18" />
            <source>Geodetic(Lon,Lat)</source>
            <translation>经度,纬度</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="19" />
            <source>UTM</source>
            <translation>UTM投影</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="20" />
            <source>South</source>
            <translation>南半球</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="21" />
            <source>North</source>
            <translation>北半球</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="22" />
            <source>Geodetic(CentrXYZ)</source>
            <translation>地心直角坐标</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="23" />
            <source>Lambert </source>
            <translation>兰波特等角投影</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="24" />
            <source>GrdX (WGS84 Lon)</source>
            <translation>投影坐标X (WGS84经度)</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="25" />
            <source>GrdY (WGS84 Lat)</source>
            <translation>投影坐标Y (WGS84纬度)</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="26" />
            <source>GrdZ (WGS84 Z)</source>
            <translation>大地高Z (WGS84高)</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="27" />
            <source>AltZ (Loc Z)</source>
            <translation>正常高Z (目标坐标系高)</translation>
        </message>
        <message>
            <location filename="../StringTable.cpp" line="28" />
            <source>ResZ</source>
            <translation>残差</translation>
        </message>
    </context>
    <context>
        <name>qageocvt::ui::CGeoAltDlg</name>
        <message>
            <source>GeoAlt Setting</source>
            <translation>高程修正设置</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Load From File..</source>
            <translation>从文件读入..</translation>
        </message>
        <message>
            <source>Save To File..</source>
            <translation>保存到文件..</translation>
        </message>
        <message>
            <source>Calc By GCPs</source>
            <translation>用控制点解算</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确认</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Lon0</source>
            <translation>起点经度</translation>
        </message>
        <message>
            <source>Lat0</source>
            <translation>起点纬度</translation>
        </message>
        <message>
            <source>dLon</source>
            <translation>经度间隔</translation>
        </message>
        <message>
            <source>dLat</source>
            <translation>纬度间隔</translation>
        </message>
        <message>
            <source>nLon</source>
            <translation>经度数目</translation>
        </message>
        <message>
            <source>nLat</source>
            <translation>纬度数目</translation>
        </message>
        <message>
            <source>File</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>GeoID File</source>
            <translation>高程修正文件</translation>
        </message>
    </context>
    <context>
        <name>qageocvt::ui::CEllipseTypeDlg</name>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="80" />
            <source>Coordinate System Setting ...</source>
            <translation>椭球坐标系统设置 ...</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="82" />
            <source>Ellipsoid</source>
            <translation>椭球信息</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="83" />
            <source>WGS84</source>
            <translation>WGS84</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="83" />
            <source>Beijing54</source>
            <translation>北京54</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="83" />
            <source>Xi'an 1980</source>
            <translation>西安1980</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="84" />
            <source>China 2000</source>
            <translation>中国2000</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="84" />
            <source>Custom</source>
            <translation>自定义</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="99" />
            <source>A(m):</source>
            <translation>a(m):</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="102" />
            <source>B(m):</source>
            <translation>b(m):</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="105" />
            <source>Flattening:</source>
            <translation>椭球扁率:</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="111" />
            <source>Projection </source>
            <translation>投影信息</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="127" />
            <source>Projection</source>
            <translation>投影系统：</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="133" />
            <source>Scale Factor</source>
            <translation>投影系数:</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="129" />
            <source>Origin Latitude</source>
            <translation>中央纬度(度)：</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="135" />
            <source>Central Meridian</source>
            <translation>中央经线(度)：</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="131" />
            <source>False Northing</source>
            <translation>北偏移(米)</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="137" />
            <source>False Easting</source>
            <translation>东偏移(米)</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="141" />
            <source>Hemishere</source>
            <translation>南北半球</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="122" />
            <source>Zone To Meridian </source>
            <translation>中央经度计算</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="149" />
            <location filename="../EllipseTypeDlg.cpp" line="297" />
            <source>Load From File..</source>
            <translation>从文件读入..</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="152" />
            <location filename="../EllipseTypeDlg.cpp" line="312" />
            <source>Save To File..</source>
            <translation>保存到文件..</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="155" />
            <source>&amp;OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <location filename="../EllipseTypeDlg.cpp" line="156" />
            <source>&amp;Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>qageocvt::ui::CSolveAltDlg</name>
        <message>
            <source>Calculator GeoAlt From GCP</source>
            <translation>控制点求解高程修正值</translation>
        </message>
        <message>
            <source>Load From File..</source>
            <translation>从文件读入..</translation>
        </message>
        <message>
            <source>Save To File..</source>
            <translation>保存到文件..</translation>
        </message>
        <message>
            <source>Append</source>
            <translation>添加</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>DMS To Degree</source>
            <translation>度分妙转度</translation>
        </message>
        <message>
            <source>CoordSys</source>
            <translation>数据坐标系</translation>
        </message>
        <message>
            <source>Calculator</source>
            <translation>求解</translation>
        </message>
        <message>
            <source>Dis</source>
            <translation>间隔</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
    </context>
    <context>
        <name>qageocvt::ui::CSolveZoneDlg</name>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="37" />
            <source>Calculate Projection Zone Central-Lon.</source>
            <translation>中央经度计算...</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="39" />
            <source>Input-Type</source>
            <translation>输入类型</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="40" />
            <source>Calculate with Zone Mode</source>
            <translation>以带号形式计算</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="41" />
            <source>three degree</source>
            <translation>3度分带</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="46" />
            <source>Cal-formula: L0 = 3N</source>
            <translation>计算公式：L0 = 3N(L0为中央经度,N为带号)</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="42" />
            <source>six degree</source>
            <translation>6度分带</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="48" />
            <source>Cal-formula: L0 = 6N-3</source>
            <translation>计算公式：L0 = 6N-3(L0为中央经度,N为带号)</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="51" />
            <source>Zone-NO.</source>
            <translation>带号</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="54" />
            <source>NO.:</source>
            <translation>带号：</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="58" />
            <source>Tips:NO. must greater than 0.</source>
            <translation>提示：输入带号为大于零整数</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="61" />
            <source>Input Lontitude(Angle)</source>
            <translation>任意经度(角度)</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="66" />
            <source>Lon:</source>
            <translation>经度：</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="71" />
            <source>Tips:Lontitude between -180 and +180</source>
            <translation>提示：输入-180～+180实数</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="64" />
            <source>Degrees</source>
            <translation>度</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="64" />
            <source>Radians</source>
            <translation>弧度</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="64" />
            <source>DD:MM:SS</source>
            <translation>度分妙</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="76" />
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <location filename="../SolveZoneDlg.cpp" line="77" />
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>qageocvt::ui::CPar7Dlg</name>
        <message>
            <source>Param7 Setting</source>
            <translation>七参数设置</translation>
        </message>
        <message>
            <source>Offset</source>
            <translation>平移量</translation>
        </message>
        <message>
            <source>Rotation</source>
            <translation>旋转量</translation>
        </message>
        <message>
            <source>Scale</source>
            <translation>比例因子</translation>
        </message>
        <message>
            <source>Calc By GCPs</source>
            <translation>用控制点解算</translation>
        </message>
        <message>
            <source>Load From File..</source>
            <translation>从文件读入..</translation>
        </message>
        <message>
            <source>Save To File..</source>
            <translation>保存到文件..</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>qageocvt::ui::CSolvePar7Dlg</name>
        <message>
            <source>Calculator Param7 From GCP</source>
            <translation>控制点求解七参数</translation>
        </message>
        <message>
            <source>Load From File..</source>
            <translation>从文件读入..</translation>
        </message>
        <message>
            <source>Save To File..</source>
            <translation>保存到文件..</translation>
        </message>
        <message>
            <source>Append</source>
            <translation>添加</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>Set Source SYS</source>
            <translation>原始数据坐标系</translation>
        </message>
        <message>
            <source>Src RadToDegree</source>
            <translation>原始弧度转度</translation>
        </message>
        <message>
            <source>Src DMSToDegree</source>
            <translation>原始度分妙转度</translation>
        </message>
        <message>
            <source>Src  X &lt;--&gt; Y</source>
            <translation>原始XY交换</translation>
        </message>
        <message>
            <source>Set DestinationSYS</source>
            <translation>目标数据坐标系</translation>
        </message>
        <message>
            <source>Des RadToDegree</source>
            <translation>目标弧度转度</translation>
        </message>
        <message>
            <source>Des DMSToDegree</source>
            <translation>目标度分妙转度</translation>
        </message>
        <message>
            <source>Des  X &lt;--&gt; Y</source>
            <translation>目标XY交换</translation>
        </message>
        <message>
            <source>Calculator</source>
            <translation>求解</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Source SYS</source>
            <translation>原始数据坐标系</translation>
        </message>
        <message>
            <source>Destination SYS</source>
            <translation>目标数据坐标系</translation>
        </message>
        <message>
            <source>Param7 Value</source>
            <translation>求解出的七参数</translation>
        </message>
        <message>
            <source>Plan Only</source>
            <translation>仅仅解平面</translation>
        </message>
        <message>
            <source>Detect Cross</source>
            <translation>自动挑除粗差</translation>
        </message>
    </context>
</TS>
