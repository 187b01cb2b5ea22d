// The names the recording device writes into its log for the numbers of the Direct3D 8 interface
// ("SetRenderState(D3DRS_CULLMODE,D3DCULL_NONE)"), so that a test reads as the call it expects.
// A number without a name here is written as a number; flags as their names joined by '|', with
// any unnamed rest in hexadecimal, and 0 as 0.
#ifndef LUMAVETH_PLATFORM_D3D8_FAKE_FAKE_NAMES_H
#define LUMAVETH_PLATFORM_D3D8_FAKE_FAKE_NAMES_H

#include <d3d8.h>

#include <string>

namespace fake {

std::string RenderStateName(D3DRENDERSTATETYPE state);
// The value as the state takes it: an enumerator (D3DCULL_NONE, D3DCMP_LESS...), TRUE / FALSE for
// the states that switch something on or off, else the number.
std::string RenderStateValue(D3DRENDERSTATETYPE state, DWORD value);
std::string TransformName(D3DTRANSFORMSTATETYPE state);
std::string StageStateName(D3DTEXTURESTAGESTATETYPE type);
std::string StageStateValue(D3DTEXTURESTAGESTATETYPE type, DWORD value);
std::string FormatName(D3DFORMAT format);
std::string PoolName(D3DPOOL pool);
std::string PrimitiveName(D3DPRIMITIVETYPE type);
std::string DeviceTypeName(D3DDEVTYPE type);
std::string VertexFormatFlags(DWORD fvf);
std::string UsageFlags(DWORD usage);
std::string ClearFlags(DWORD flags);
std::string LockFlags(DWORD flags);
std::string CreateFlags(DWORD flags);

}  // namespace fake

#endif
