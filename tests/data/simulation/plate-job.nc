;@KSW|BEGIN
;@KSW|SCHEMA|v=1.0.0
;@KSW|MACHINE|id=desk
;@KSW|MATERIAL|id=mdf
;@KSW|STOCK|id=cuboid|length=100|width=60|height=10|diameter=0
;@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-50|y=-30|z=5
;@KSW|CAM|id=Brenwick|name=Brenwick|v=
;@KSW|UNIT|value=mm
;@KSW|MAXFEEDRATE|value=3000
;@KSW|TOOL|number=2|id=12|name=Ball 3mm|type=Ball Nose|handlediameter=3|sticklength=20|shoulderlength=15|flutelength=12|diameter=3|tipdiameter=0|cornerradius=1.5|angle=0|halfAngle=0
;@KSW|TOOL|number=1|id=11|name=Flat 6mm|type=Flat End|handlediameter=6|sticklength=25|shoulderlength=20|flutelength=18|diameter=6|tipdiameter=0|cornerradius=0|angle=0|halfAngle=0
;@KSW|TIME|seconds=42
;@KSW|TOOLPATH|number=0|tool_number=1|name=Contour
;@KSW|TOOLPATH|number=1|tool_number=2|name=Pocket
;@KSW|END
G21
G90
;@KSW|TOOLPATH_START|toolpath_number=0
T1 M6
M3 S12000
M7
G0 Z5
G0 X10 Y10
G1 Z-2 F300
G1 X90 Y10 F1200
G1 X90 Y50
G1 X10 Y50
G1 X10 Y10
G0 Z5
;@KSW|TOOLPATH_START|toolpath_number=1
T2 M6
G0 Z5
G92.4 A0 R0
G0 X40 Y30
G1 Z-4 F200
G2 X60 Y30 I10 J0 F800
G3 X40 Y30 I-10 J0
G0 Z5
M321
M322
M9
M5
M30
;(thumbnail_image_begin)
;iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk
;+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==
;(thumbnail_image_end)
