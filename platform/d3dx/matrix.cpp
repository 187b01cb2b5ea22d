// D3DXMatrixPerspectiveFovLH: the left-handed perspective projection, depth mapped to 0..1.
#include <d3dx8.h>

#include <cmath>

D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
    if (!out) return out;
    const float yScale = 1.0f / std::tan(fovy / 2.0f);
    const float xScale = yScale / aspect;
    // D3DXMATRIX's default constructor leaves it as it was: every element is written here.
    out->_11 = xScale;
    out->_12 = 0.0f;
    out->_13 = 0.0f;
    out->_14 = 0.0f;
    out->_21 = 0.0f;
    out->_22 = yScale;
    out->_23 = 0.0f;
    out->_24 = 0.0f;
    out->_31 = 0.0f;
    out->_32 = 0.0f;
    out->_33 = zf / (zf - zn);
    out->_34 = 1.0f;
    out->_41 = 0.0f;
    out->_42 = 0.0f;
    out->_43 = -zn * zf / (zf - zn);
    out->_44 = 0.0f;
    return out;
}
