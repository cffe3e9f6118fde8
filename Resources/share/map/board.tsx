<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="board" tilewidth="70" tileheight="70" tilecount="64" columns="8">
 <image source="board.png" width="560" height="560"/>
 <tile id="15">
  <properties>
   <property name="color" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="color" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="color" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="color" type="int" value="4"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="color" type="int" value="5"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="color" type="int" value="6"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="sleep" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="sleep" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="sleep" type="int" value="4"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="sleep" type="int" value="5"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="sleep" type="int" value="6"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="empty" type="int" value="1"/>
  </properties>
 </tile>
</tileset>
