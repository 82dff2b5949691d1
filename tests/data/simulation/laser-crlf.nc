;@KSW|STOCK|id=cuboid|length=40|width=30|height=3|diameter=0
;@KSW|TOOL|number=1|id=3|name=Diode|type=laser|diameter=0.2|flutelength=1
M321
M3 S800
G0 X5 Y5
G1 X35 Y5 F1000
G1 X35 Y25
M5
M322
