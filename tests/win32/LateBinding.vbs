' A script client. LateBindingTest.cpp has what it must print.
Option Explicit
Dim documents, protocols, topology, description, node, parameter, parameters, info, text
Set documents = CreateObject("ZelFDTTest.Documents")

' Methods, with arguments that have to be converted.
Set protocols = documents.NewProtocols()
protocols.SetClear
protocols.SetProtocol "2"
protocols.SetProtocol 7.0
WScript.Echo "protocols: " & protocols.GetNProtocols() & " " & protocols.GetProtocol(1)

' A document without a dual interface of its own shows IXMLInfo.
WScript.Echo "message: " & (InStr(documents.NewHartMessage().GetXML(), "<ConnectRequest") > 0)

' The DOM is the live one.
Set topology = documents.NewTopology()
topology.SetHARTDevice 17, 33, "TT-101", 5
Set info = documents.InfoOf(topology)
text = info.GetXML()
Set node = topology.DOM.getElementsByTagName("fdthartdevice:HARTDevice").item(0)
WScript.Echo "DOM: " & node.parentNode.nodeName & " " & node.getAttribute("fdt:tag")
node.setAttribute "fdt:tag", "edited"
WScript.Echo "edited: " & (InStr(topology.DOM.xml, "fdt:tag=""edited""") > 0)

' Collections.
Set description = documents.NewDescription()
text = "<ZelFDTDTMDeviceParameters bus='HART'><DevParams><p name='a'/><p name='b'/></DevParams>" & _
    "</ZelFDTDTMDeviceParameters>"
WScript.Echo "loaded: " & documents.InfoOf(description).LoadXML(text) & " " & description.BusCategory
Set parameters = description.DevParams()
For Each parameter In parameters
    WScript.Echo "each: " & parameter.name
Next
text = "2"
WScript.Echo "items: " & parameters.Count() & " " & parameters(0).name & " " & parameters.Item(text).name
parameters.Add "plain"
WScript.Echo "added: " & parameters("0")

' The manager, through the four slots of IDispatch at the end of IXMLManager2.
Dim manager
Set manager = documents.Manager()
WScript.Echo "manager: " & manager.Init("vendor", "manufacturer") & " " & _
    (InStr(documents.InfoOf(manager.newXMLDtmProtocols()).GetXML(), "<FDT") > 0)

' A failure, and a thrown text: XML cannot hold a bell.
On Error Resume Next
info.LoadXML "<broken"
WScript.Echo "failed: " & Hex(Err.Number)
Err.Clear
documents.NewAuditTrail().FunctionEvent Chr(7)
WScript.Echo "thrown: " & Hex(Err.Number) & " " & Err.Description
